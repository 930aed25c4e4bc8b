// The today holder as its watchers see it. BriefingTodayHolder is where the shared
// BriefingTodayController is found, refreshed and discarded (the briefing screen does so
// after preparing a briefing); every BriefingTodayWatch then moves to the new holder,
// which loads afresh, so that the feed's card follows without a manual refresh. The
// controller is discarded only through here, never by the container's discard directly.
#pragma once

#include <sigc++/sigc++.h>

#include <functional>

#include "core/async/task.h"
#include "core/state/holder_watch.h"
#include "features/briefing/briefing_today_controller.h"

namespace orvane {

class ServiceContainer;

class BriefingTodayHolder {
 public:
  explicit BriefingTodayHolder(ServiceContainer& services);

  // Created, and loading, on first use.
  BriefingTodayController& controller();
  Task<void> refresh();
  // The next use loads afresh; the watchers are told once the old holder is gone.
  void discard();

  sigc::signal<void()>& signalDiscarded() { return discarded_; }

 private:
  ServiceContainer& services_;
  sigc::signal<void()> discarded_;
};

// onChange runs after every change of today's state, and after a discard put a new
// holder (loading) in place of the old one.
class BriefingTodayWatch : public HolderWatch<BriefingTodayController> {
 public:
  BriefingTodayWatch(BriefingTodayHolder& holder, std::function<void()> onChange);
};

}  // namespace orvane
