// An accessibility bus of the test's own, as on a desktop where a screen reader runs: its
// launcher started on the session bus, and its address once it answers.
#pragma once

#include <filesystem>
#include <string>

#include "support/child_process.h"

namespace orvane::testing {

// The accessibility bus's address, as its launcher tells it on the session bus; "" until
// the launcher runs.
std::string accessibilityBusAddress();

class AccessibilityBus {
 public:
  // The launcher's output goes to `dir`.
  explicit AccessibilityBus(const std::filesystem::path& dir);

  // "" when the bus did not come up.
  const std::string& address() const { return address_; }
  std::string launcherErrors() const { return launcher_.standardError(); }

 private:
  ChildProcess launcher_;
  std::string address_;
};

}  // namespace orvane::testing
