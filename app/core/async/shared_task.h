// SharedTask<T>: work started at once whose one result (or failure) every awaiter
// receives, however many there are and whenever they come. SingleFlight<T> runs at most
// one such piece of work at a time: callers arriving while it runs share its result;
// the next caller after it settles starts a new one.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/async/main_loop.h"
#include "core/async/spawn.h"
#include "core/async/task.h"

namespace orvane {

template <typename T = void>
class SharedTask {
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  struct State {
    bool settled = false;
    std::variant<std::monostate, Value, std::exception_ptr> result;
    std::vector<std::coroutine_handle<>> waiters;
    std::function<void()> onSettled;
  };

 public:
  // Starts `task` now; it runs until its first suspension before this returns.
  explicit SharedTask(Task<T> task) : state_(std::make_shared<State>()) {
    drive(state_, std::move(task));
  }

  bool settled() const { return state_->settled; }

  // Runs `callback` once the work settles, before any awaiter resumes. Only for work
  // that has not settled yet.
  void whenSettled(std::function<void()> callback) { state_->onSettled = std::move(callback); }

  struct Awaiter {
    std::shared_ptr<State> state;

    bool await_ready() const noexcept { return state->settled; }
    void await_suspend(std::coroutine_handle<> awaiting) { state->waiters.push_back(awaiting); }
    T await_resume() const {
      if (state->result.index() == 2) std::rethrow_exception(std::get<2>(state->result));
      if constexpr (!std::is_void_v<T>) return std::get<1>(state->result);
    }
  };

  Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

 private:
  static detail::DetachedTask drive(std::shared_ptr<State> state, Task<T> task) {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        state->result.template emplace<1>();
      } else {
        state->result.template emplace<1>(co_await std::move(task));
      }
    } catch (...) {
      state->result.template emplace<2>(std::current_exception());
    }
    state->settled = true;
    if (auto onSettled = std::move(state->onSettled)) onSettled();
    // Awaiters resume from the main loop, never inside this frame: one of them may well
    // drop the last reference to the work that settled here.
    for (auto waiter : std::exchange(state->waiters, {})) resumeOnMainLoop(waiter);
  }

  std::shared_ptr<State> state_;
};

template <typename T = void>
class SingleFlight {
 public:
  SingleFlight() = default;
  SingleFlight(const SingleFlight&) = delete;
  SingleFlight& operator=(const SingleFlight&) = delete;
  ~SingleFlight() { *alive_ = false; }

  bool running() const { return current_.has_value(); }

  // Joins the running work, or starts `start()` when none runs. The slot is cleared
  // before the waiters resume, so a waiter that calls run() again starts afresh.
  template <TriviallyDestructible Start>
  Task<T> run(Start start) {
    if (!current_) {
      SharedTask<T> started(start());
      if (started.settled()) co_return co_await started;
      started.whenSettled([this, alive = alive_] {
        if (*alive) current_.reset();
      });
      current_.emplace(std::move(started));
    }
    SharedTask<T> flight = *current_;
    co_return co_await flight;
  }

 private:
  std::optional<SharedTask<T>> current_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
