// Runs the GLib main loop for tests: until a condition holds or a few seconds pass, or
// until a task has finished, giving back its value or rethrowing its failure. The one
// way tests wait.
#pragma once

#include <glib.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/async/spawn.h"
#include "core/async/task.h"

namespace orvane::testing {

constexpr std::chrono::milliseconds kLoopLimit{10000};

// Runs the default main context until `done()` holds or `limit` passes; returns whether
// it holds. The loop also wakes every few milliseconds, so conditions that change outside
// it (another process, a thread) are seen soon too.
template <typename Done>
bool iterateUntil(Done done, std::chrono::milliseconds limit = kLoopLimit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  guint tick = g_timeout_add(
      10, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool held = false;
  while (!(held = done()) && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(tick);
  return held;
}

template <typename T>
struct Outcome {
  std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
  std::exception_ptr error;
  bool done = false;
};

// Awaits `task` and records how it ended.
template <typename T>
Task<void> record(Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      outcome->value.emplace();
    } else {
      outcome->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
}

// Starts `task` now; the outcome fills in once it ends.
template <typename T>
std::shared_ptr<Outcome<T>> start(Task<T> task) {
  auto outcome = std::make_shared<Outcome<T>>();
  spawn(record(std::move(task), outcome));
  return outcome;
}

template <typename T>
bool allDone(const std::vector<std::shared_ptr<Outcome<T>>>& outcomes) {
  for (const auto& outcome : outcomes) {
    if (!outcome->done) return false;
  }
  return true;
}

// The task without its value, for tables of calls of different result types.
template <typename T>
Task<void> withoutValue(Task<T> task) {
  co_await std::move(task);
}

// Runs the loop until `task` ends; returns its value or rethrows its failure.
template <typename T>
T runTask(Task<T> task) {
  auto outcome = start(std::move(task));
  if (!iterateUntil([&] { return outcome->done; })) {
    throw std::runtime_error("the task did not end in time");
  }
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

}  // namespace orvane::testing
