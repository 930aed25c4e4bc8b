#include "features/home/foreground_checks.h"

#include "core/async/spawn.h"
#include "core/service_container.h"
#include "core/updates/update_manager.h"

namespace orvane {

namespace {

// Inside the task, so that a failure of check() itself is reported like a later one.
Task<void> runCheck(ForegroundChecks::Check check, ServiceContainer& services) {
  co_await check(services);
}

}  // namespace

ForegroundChecks::ForegroundChecks(ServiceContainer& services) : services_(services) {
  add([](ServiceContainer& container) { return container.get<UpdateManager>().checkOnStartup(); });
}

void ForegroundChecks::add(Check check) {
  checks_.push_back(std::move(check));
}

void ForegroundChecks::run() {
  // A check may add another while it starts: walk a copy.
  auto checks = checks_;
  for (auto& check : checks) spawn(runCheck(std::move(check), services_));
}

}  // namespace orvane
