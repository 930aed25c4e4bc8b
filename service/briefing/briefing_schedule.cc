/*
 * Works out the local day and the due moment from an instant and the user's settings. The instant
 * is converted to the user's zone first, and the briefing time is then placed on the resulting
 * date.
 */
#include "briefing/briefing_schedule.h"

#include <glib.h>

#include "accounts/account_rules.h"

namespace orvane::service {

namespace {

GTimeZone* zoneOf(const std::string& identifier) {
  GTimeZone* zone = g_time_zone_new_identifier(identifier.c_str());
  return zone != nullptr ? zone : g_time_zone_new_utc();
}

// Hours and minutes of "HH:MM"; 07:00 for anything else.
void timeOfDay(const std::string& text, int& hour, int& minute) {
  const bool valid = isValidTimeOfDay(text);
  hour = valid ? (text[0] - '0') * 10 + (text[1] - '0') : 7;
  minute = valid ? (text[3] - '0') * 10 + (text[4] - '0') : 0;
}

}  // namespace

BriefingSchedule scheduleAt(const UserSettings& settings, std::int64_t now) {
  g_autoptr(GTimeZone) zone = zoneOf(settings.timezone);
  g_autoptr(GDateTime) utc = g_date_time_new_from_unix_utc(now / 1000);
  g_autoptr(GDateTime) local = g_date_time_to_timezone(utc, zone);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // The date must come from the local time: 23:30 UTC on 1 May is already 2 May at +02:00.
  g_date_time_get_ymd(local, &year, &month, &day);
  timeOfDay(settings.briefingTime, hour, minute);
  g_autoptr(GDateTime) due = g_date_time_new(zone, year, month, day, hour, minute, 0);
  g_autofree char* dayText = g_date_time_format(local, "%Y-%m-%d");
  g_autofree char* dueText = g_date_time_format(due, "%Y-%m-%dT%H:%M:%S%:z");
  // The strings copy both texts before the automatic cleanup frees them on return.
  return {dayText, g_date_time_to_unix(due) * 1000, dueText};
}

}  // namespace orvane::service
