/*
 * Rebuilds an account's past briefings in one transaction: it clears the days before today, then
 * composes each day as if at its own briefing time. An unknown user gives 0.
 */
#include "briefing/demo_briefings.h"

#include "briefing/briefing_schedule.h"
#include "briefing/briefing_store.h"
#include "store/database.h"
#include "store/user_store.h"

namespace orvane::service {

namespace {

constexpr std::int64_t kDay = 24LL * 3600 * 1000;

}  // namespace

int seedDemoBriefings(Database& db, std::int64_t userId, std::int64_t now) {
  auto user = UserStore(db).findById(userId);
  if (!user) return 0;
  BriefingStore briefings(db);
  Transaction transaction(db);
  briefings.removeBefore(userId, scheduleAt(user->settings, now).day);
  int written = 0;
  for (int daysAgo = 1; daysAgo <= kDemoBriefingDays; ++daysAgo) {
    const BriefingSchedule past = scheduleAt(user->settings, now - daysAgo * kDay);
    auto content = composeBriefing(db, userId, past.dueAt - kDay, past.dueAt);
    // A day with too few articles is left out, so the result can be below kDemoBriefingDays.
    if (!content) continue;
    briefings.save(userId, past.day, *content, past.dueAt);
    ++written;
  }
  transaction.commit();
  return written;
}

}  // namespace orvane::service
