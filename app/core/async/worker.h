// WorkerThread: one thread running jobs one at a time, in the order they were posted.
// co_await runOn(worker, fn, args...) calls fn(args...) there and resumes the awaiting
// coroutine on the main loop with fn's result, or rethrows what fn threw.
#pragma once

#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <variant>

#include "core/async/main_loop.h"

namespace orvane {

class WorkerThread {
 public:
  explicit WorkerThread(const char* name);
  // Runs the jobs already posted, then joins the thread.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void post(std::function<void()> job);
  // Jobs posted and not yet started.
  std::size_t waitingJobs();

  bool isCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

template <typename Function>
struct RunOnAwaiter {
  using Result = std::invoke_result_t<Function&>;
  using Value = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;

  WorkerThread& worker;
  Function function;
  std::variant<std::monostate, Value, std::exception_ptr> result;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting) {
    worker.post([this, awaiting] {
      try {
        if constexpr (std::is_void_v<Result>) {
          function();
          result.template emplace<1>();
        } else {
          result.template emplace<1>(function());
        }
      } catch (...) {
        result.template emplace<2>(std::current_exception());
      }
      resumeOnMainLoop(awaiting);
    });
  }
  Result await_resume() {
    if (result.index() == 2) std::rethrow_exception(std::get<2>(result));
    if constexpr (!std::is_void_v<Result>) return std::move(std::get<1>(result));
  }
};

// `function` (a function, member function or lambda capturing no owning values) is
// called with `args` moved into it; the arguments are the way to hand owning values
// (strings, paths, buffers) to the worker.
template <TriviallyDestructible Function, typename... Args>
auto runOn(WorkerThread& worker, Function function, Args... args) {
  auto job = [function, ... args = std::move(args)]() mutable {
    return std::invoke(function, std::move(args)...);
  };
  return RunOnAwaiter<decltype(job)>{worker, std::move(job), {}};
}

}  // namespace orvane
