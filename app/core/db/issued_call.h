// issueOn(worker, fn, args...): hands fn(args...) to the worker at once, when called, and
// gives a task that delivers its result (or failure) on the main loop whenever it is awaited.
// Jobs thus run in the order the calls were made, even when the tasks are awaited in
// another order or not at all. The same rules as runOn apply: owning values travel as
// arguments, and the callable has nothing to destroy.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/async/spawn.h"
#include "core/async/task.h"
#include "core/async/worker.h"

namespace orvane::db {

namespace detail {

// Touched on the main thread only: the worker's answer arrives through runOn.
template <typename T>
struct IssuedCall {
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  std::variant<std::monostate, Value, std::exception_ptr> result;
  bool settled = false;
  std::coroutine_handle<> waiter;
};

template <typename T>
struct IssuedCallAwaiter {
  std::shared_ptr<IssuedCall<T>> call;

  bool await_ready() const noexcept { return call->settled; }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept { call->waiter = awaiting; }
  T await_resume() {
    if (call->result.index() == 2) std::rethrow_exception(std::get<2>(call->result));
    if constexpr (!std::is_void_v<T>) return std::move(std::get<1>(call->result));
  }
};

// Runs until runOn has posted the job, then waits for it apart from whoever awaits the result.
template <typename T, typename Function, typename... Args>
orvane::detail::DetachedTask drive(std::shared_ptr<IssuedCall<T>> call, WorkerThread* worker,
                                   Function function, Args... args) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await runOn(*worker, function, std::move(args)...);
      call->result.template emplace<1>();
    } else {
      call->result.template emplace<1>(co_await runOn(*worker, function, std::move(args)...));
    }
  } catch (...) {
    call->result.template emplace<2>(std::current_exception());
  }
  call->settled = true;
  // This frame keeps its own reference to the call, whatever the waiter does with its own.
  if (auto waiter = std::exchange(call->waiter, {})) waiter.resume();
}

template <typename T>
Task<T> awaitCall(std::shared_ptr<IssuedCall<T>> call) {
  IssuedCallAwaiter<T> awaiter{std::move(call)};
  co_return co_await awaiter;
}

template <>
inline Task<void> awaitCall(std::shared_ptr<IssuedCall<void>> call) {
  IssuedCallAwaiter<void> awaiter{std::move(call)};
  co_await awaiter;
}

}  // namespace detail

template <TriviallyDestructible Function, typename... Args>
auto issueOn(WorkerThread& worker, Function function, Args... args) {
  using Result = std::invoke_result_t<Function&, Args&&...>;
  auto call = std::make_shared<detail::IssuedCall<Result>>();
  detail::drive<Result>(call, &worker, function, std::move(args)...);
  return detail::awaitCall<Result>(std::move(call));
}

}  // namespace orvane::db
