// Awaitables that resume on the GLib main loop: timers, a turn of the loop, GIO's
// asynchronous calls, and the hop back from another thread.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <coroutine>
#include <type_traits>

namespace orvane {

// Callables handed to the awaitables of the async core have no destructor to run: they
// capture pointers, references and numbers only. g++ 12 destroys twice a temporary with
// a destructor that is built by braces or as a lambda inside a co_await expression (a
// double free, at every optimisation level); values owning memory travel as arguments
// of runOn, or are built in a local before the co_await.
template <typename F>
concept TriviallyDestructible = std::is_trivially_destructible_v<F>;

// Schedules `handle` to resume on the default main context from any thread. An idle
// source is attached rather than g_main_context_invoke, which may run the callback on
// the calling thread when the main thread is not iterating.
void resumeOnMainLoop(std::coroutine_handle<> handle);

struct SleepAwaiter {
  std::chrono::milliseconds delay;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const noexcept {}
};

// Suspends for `delay`, letting the main loop run.
inline SleepAwaiter sleepFor(std::chrono::milliseconds delay) {
  return {delay};
}

// Suspends until the main loop has handled what is already pending.
inline SleepAwaiter nextTurn() {
  return {std::chrono::milliseconds(0)};
}

// Owning reference to a GAsyncResult.
class AsyncResult {
 public:
  AsyncResult() = default;
  explicit AsyncResult(GAsyncResult* result) : result_(result) {}
  AsyncResult(AsyncResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  AsyncResult& operator=(AsyncResult&& other) noexcept;
  AsyncResult(const AsyncResult&) = delete;
  AsyncResult& operator=(const AsyncResult&) = delete;
  ~AsyncResult();

  GAsyncResult* get() const { return result_; }

 private:
  GAsyncResult* result_ = nullptr;
};

// What every awaitable over a callback shares: the callback may come before the awaiting
// coroutine has suspended (then it simply goes on) or after (then it is resumed).
class CallbackLatch {
 public:
  // Before starting the call.
  void arm(std::coroutine_handle<> awaiting) { handle_ = awaiting; }
  // After starting it: whether the coroutine stays suspended.
  bool keepSuspended() {
    suspended_ = !done_;
    return suspended_;
  }
  // From the callback.
  void release() {
    done_ = true;
    if (suspended_) handle_.resume();
  }

 private:
  std::coroutine_handle<> handle_;
  bool done_ = false;
  bool suspended_ = false;
};

// co_await gioCall([&](GAsyncReadyCallback done, gpointer data) {
//   g_file_load_contents_async(file, cancellable, done, data);
// });
// resumes with the operation's GAsyncResult, to be passed to the matching _finish call.
template <TriviallyDestructible Start>
struct GioCallAwaiter {
  Start start;
  GObject* source = nullptr;
  AsyncResult result;
  CallbackLatch latch;

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> awaiting) {
    latch.arm(awaiting);
    start(&GioCallAwaiter::onReady, this);
    return latch.keepSuspended();
  }
  AsyncResult await_resume() { return std::move(result); }

  static void onReady(GObject* sourceObject, GAsyncResult* asyncResult, gpointer data) {
    auto* self = static_cast<GioCallAwaiter*>(data);
    self->source = sourceObject;
    self->result = AsyncResult(G_ASYNC_RESULT(g_object_ref(asyncResult)));
    self->latch.release();
  }
};

template <TriviallyDestructible Start>
GioCallAwaiter<Start> gioCall(Start start) {
  return GioCallAwaiter<Start>{std::move(start)};
}

}  // namespace orvane
