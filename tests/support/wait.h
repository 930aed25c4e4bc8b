#pragma once

#include <glib.h>

#include <chrono>

namespace orvane::testing {

// Runs the main loop (sleeping briefly when it is idle) until `condition` holds or
// `limit` passes; returns whether the condition held.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(10 * 1000);
  }
  return true;
}

}  // namespace orvane::testing
