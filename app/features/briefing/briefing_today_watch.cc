/*
 * Gives access to the shared controller through the container and announces when it is discarded.
 * The controller is looked up at each use and not kept, so a discard leaves no stale reference
 * here.
 */
#include "features/briefing/briefing_today_watch.h"

#include <utility>

#include "core/service_container.h"

namespace orvane {

BriefingTodayHolder::BriefingTodayHolder(ServiceContainer& services) : services_(services) {}

BriefingTodayController& BriefingTodayHolder::controller() {
  return services_.get<BriefingTodayController>();
}

Task<void> BriefingTodayHolder::refresh() {
  return controller().refresh();
}

void BriefingTodayHolder::discard() {
  // Dropped before the signal, so that a watcher asking for the controller gets a new one.
  services_.discard<BriefingTodayController>();
  discarded_.emit();
}

BriefingTodayWatch::BriefingTodayWatch(BriefingTodayHolder& holder, std::function<void()> onChange)
    : HolderWatch(
          holder.signalDiscarded(),
          [&holder]() -> BriefingTodayController& { return holder.controller(); },
          std::move(onChange)) {}

}  // namespace orvane
