// spawn(task): starts work that nobody awaits (marking read, saving a preference).
// The task runs until its first suspension right away; a failure it lets escape ends
// as one diagnostic line instead of vanishing.
#pragma once

#include <coroutine>
#include <exception>
#include <string>

#include "core/async/task.h"

namespace orvane {

namespace detail {

struct DetachedTask {
  struct promise_type {
    DetachedTask get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
};

void reportDetachedFailure(std::exception_ptr error) noexcept;

template <typename T>
DetachedTask runDetached(Task<T> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    reportDetachedFailure(std::current_exception());
  }
}

}  // namespace detail

template <typename T>
void spawn(Task<T> task) {
  detail::runDetached(std::move(task));
}

}  // namespace orvane
