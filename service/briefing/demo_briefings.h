// The demo account's past briefings, so that the archive has entries: one for each of
// the days before today, from the articles of the day before each briefing time.
#pragma once

#include <cstdint>

namespace orvane::service {

class Database;

inline constexpr int kDemoBriefingDays = 4;

// Replaces the account's briefings of the days before today; returns how many it wrote.
int seedDemoBriefings(Database& db, std::int64_t userId, std::int64_t now);

}  // namespace orvane::service
