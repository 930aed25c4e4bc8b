// Waiting on the GLib main loop in tests: for a condition, or for a task's result. Both
// give up after a generous bound so that a broken test fails instead of hanging.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/spawn.h"
#include "core/async/task.h"

namespace orvane::testing_support {

inline constexpr std::chrono::milliseconds kWaitBound{10000};

// Runs the main loop until `condition` holds or the bound passes; returns the condition.
inline bool runUntil(const std::function<bool()>& condition,
                     std::chrono::milliseconds bound = kWaitBound) {
  bool expired = false;
  guint timer = g_timeout_add(
      static_cast<guint>(bound.count()),
      [](gpointer data) -> gboolean {
        *static_cast<bool*>(data) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  while (!condition() && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(timer);
  return condition();
}

namespace detail {

template <typename T>
Task<void> storeResult(Task<T> task, std::shared_ptr<std::optional<T>> result) {
  *result = co_await std::move(task);
}

}  // namespace detail

// The task's result, or nothing when it did not finish within the bound.
template <typename T>
std::optional<T> runTask(Task<T> task) {
  auto result = std::make_shared<std::optional<T>>();
  spawn(detail::storeResult(std::move(task), result));
  runUntil([&result] { return result->has_value(); });
  return *result;
}

}  // namespace orvane::testing_support
