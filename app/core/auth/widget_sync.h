// Keeps a home-screen panel in step with the signed-in account. The desktop has no such
// panel, so both operations complete at once.
#pragma once

#include "core/async/task.h"
#include "core/models/user.h"

namespace orvane {

class ServiceContainer;

class WidgetSync {
 public:
  explicit WidgetSync(ServiceContainer&) {}

  Task<void> onAuthenticated(const User&) { co_return; }
  Task<void> onLogout() { co_return; }
};

}  // namespace orvane
