// Work that the home shell starts when it opens and again every time the application
// returns to the foreground (its window becomes active after being inactive): the
// update check. Each check is started detached; a failure, also one raised while
// starting it, ends as a diagnostic line and never reaches the shell.
//
// A check joins with add(); the program's own checks are added in the constructor.
#pragma once

#include <functional>
#include <vector>

#include "core/async/task.h"

namespace orvane {

class ServiceContainer;

class ForegroundChecks {
 public:
  using Check = std::function<Task<void>(ServiceContainer&)>;

  explicit ForegroundChecks(ServiceContainer& services);

  void add(Check check);

  // Starts every check, in the order they were added.
  void run();

 private:
  ServiceContainer& services_;
  std::vector<Check> checks_;
};

}  // namespace orvane
