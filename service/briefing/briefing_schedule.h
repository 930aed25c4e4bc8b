// When a user's briefing is due: the user's calendar day and the briefing time on it,
// in the user's time zone.
#pragma once

#include <cstdint>
#include <string>

#include "store/user_store.h"

namespace orvane::service {

struct BriefingSchedule {
  std::string day;         // "YYYY-MM-DD", the user's local day at the moment asked about
  std::int64_t dueAt = 0;  // milliseconds since the epoch
  std::string dueAtText;   // ISO 8601 with the zone's offset, "2024-05-01T07:00:00+02:00"
};

// The schedule of the local day that holds `now`. An unknown zone counts as UTC; a time
// that the zone skips (a change to summer time) moves on by the change.
BriefingSchedule scheduleAt(const UserSettings& settings, std::int64_t now);

}  // namespace orvane::service
