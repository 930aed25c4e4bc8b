/*
 * Compares moments by their local calendar date instead of by elapsed hours, so 23:50 and 00:10
 * count as different days though they are twenty minutes apart.
 */
#include "features/briefing/briefing_day.h"

#include <chrono>
#include <ctime>

namespace orvane {

namespace {

bool sameLocalDay(DateTime a, DateTime b) {
  auto fields = [](DateTime moment) {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(moment));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
  };
  // localtime_r is not required to load the time zone setting itself, so it is loaded before both
  // conversions.
  tzset();
  const std::tm first = fields(a);
  const std::tm second = fields(b);
  // The day of the year repeats every year, so the year has to match too.
  return first.tm_year == second.tm_year && first.tm_yday == second.tm_yday;
}

}  // namespace

DateTime systemNow() {
  return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

bool isToday(const std::optional<DateTime>& moment, DateTime now) {
  return moment && sameLocalDay(*moment, now);
}

bool scheduledInFuture(const std::optional<DateTime>& expectedAt, DateTime now) {
  return isToday(expectedAt, now) && *expectedAt > now;
}

}  // namespace orvane
