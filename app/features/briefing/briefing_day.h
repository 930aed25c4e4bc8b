// The briefing's questions about the current day, with "now" given by a clock that
// tests can fix.
#pragma once

#include <functional>
#include <optional>

#include "core/models/iso_time.h"

namespace orvane {

using BriefingClock = std::function<DateTime()>;

// The system's clock.
DateTime systemNow();

// True when `moment`, in local time, falls on the same calendar day as `now`.
bool isToday(const std::optional<DateTime>& moment, DateTime now);

// True when `expectedAt` falls on the local day of `now` and is later than `now`.
bool scheduledInFuture(const std::optional<DateTime>& expectedAt, DateTime now);

}  // namespace orvane
