/*
 * Loads today's briefing through the repository and publishes it as shared state. Both the first
 * load and refresh() go through _fetch, which logs a failure and turns it into an empty value.
 */
#include "features/briefing/briefing_today_controller.h"

#include <exception>
#include <string>

#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "features/briefing/briefing_cache.h"
#include "features/briefing/briefing_repository.h"

namespace orvane {

BriefingTodayController::BriefingTodayController(ServiceContainer& services)
    : BriefingTodayController(services.get<BriefingRepository>()) {}

BriefingTodayController::BriefingTodayController(BriefingRepository& repository)
    : repository_(repository) {
  load(_fetch(repository_));
}

Task<void> BriefingTodayController::refresh() {
  publish(AsyncValue<BriefingToday>::loading());
  // _fetch never fails: the outcome is always data.
  co_await reload(_fetch(repository_));
}

Task<BriefingToday> BriefingTodayController::_fetch(BriefingRepository& repository) {
  try {
    co_return co_await repository.fetchToday();
  } catch (const std::exception& error) {
    debugPrint(kBriefingComponent, std::string("briefing di oggi non letto: ") + error.what());
  } catch (...) {
    debugPrint(kBriefingComponent, "briefing di oggi non letto");
  }
  // Watchers cannot tell this from a 404 that named no time: both are a BriefingToday with neither
  // briefing nor expected time.
  co_return BriefingToday{};
}

}  // namespace orvane
