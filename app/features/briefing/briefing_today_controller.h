// BriefingTodayController: the shared state of today's briefing that the feed's card
// watches. It loads on construction and on refresh(); its value is a briefing, an
// expected time, or nothing known. It never holds an error: any failure reads as the
// empty BriefingToday.
#pragma once

#include "core/async/task.h"
#include "core/models/briefing.h"
#include "core/state/state_holder.h"

namespace orvane {

class BriefingRepository;
class ServiceContainer;

class BriefingTodayController : public StateHolder<BriefingToday> {
 public:
  // Starts the first load at once.
  explicit BriefingTodayController(ServiceContainer& services);
  explicit BriefingTodayController(BriefingRepository& repository);

  // Loading, then the new state; a newer refresh supersedes an older one.
  Task<void> refresh();

 private:
  // Never fails.
  static Task<BriefingToday> _fetch(BriefingRepository& repository);

  BriefingRepository& repository_;
};

}  // namespace orvane
