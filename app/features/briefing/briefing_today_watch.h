// The today holder as its watchers see it. BriefingTodayHolder is where the shared
// BriefingTodayController is found, refreshed and discarded (the briefing screen does so
// after preparing a briefing); every BriefingTodayWatch then moves to the new holder,
// which loads afresh, so that the feed's card follows without a manual refresh. The
// controller is discarded only through here, never by the container's discard directly.
#pragma once

#include <sigc++/sigc++.h>

#include <functional>

#include "core/async/task.h"
#include "core/models/briefing.h"
#include "core/state/async_value.h"

namespace orvane {

class BriefingTodayController;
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
class BriefingTodayWatch : public sigc::trackable {
 public:
  BriefingTodayWatch(BriefingTodayHolder& holder, std::function<void()> onChange);
  ~BriefingTodayWatch();
  BriefingTodayWatch(const BriefingTodayWatch&) = delete;
  BriefingTodayWatch& operator=(const BriefingTodayWatch&) = delete;

  const AsyncValue<BriefingToday>& value() const;

 private:
  void follow();
  void onDiscarded();

  BriefingTodayHolder& holder_;
  std::function<void()> onChange_;
  BriefingTodayController* controller_ = nullptr;
  sigc::connection changed_;
};

}  // namespace orvane
