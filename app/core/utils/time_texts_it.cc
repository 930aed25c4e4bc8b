/*
 * Turns instants into Italian text. The formatting functions take their calendar fields from
 * localFields and give an empty string when it has none; the relative form works on elapsed time
 * alone and falls back to the short date for older moments.
 */
#include "core/utils/time_texts_it.h"

#include <glib.h>

#include <array>
#include <optional>

namespace orvane {
namespace {

constexpr std::array<const char*, 12> kMonthAbbreviations = {
    "gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};

constexpr std::array<const char*, 12> kMonthNames = {
    "gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
    "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

// Monday first, as GLib numbers the days of the week (1 … 7).
constexpr std::array<const char*, 7> kWeekdays = {"lunedì",  "martedì", "mercoledì", "giovedì",
                                                  "venerdì", "sabato",  "domenica"};

// The zero defaults are no valid month or weekday: both are used less one as array indexes, so the
// fields must be filled by localFields first.
struct LocalFields {
  int year = 0;
  int month = 0;    // 1 … 12
  int day = 0;      // 1 … 31
  int weekday = 0;  // 1 (Monday) … 7
  int hour = 0;
  int minute = 0;
};

// The calendar fields of `moment` in the local time zone. g_time_zone_new_local() looks
// at TZ on every call and builds the zone again when it changed.
std::optional<LocalFields> localFields(DateTime moment) {
  // Rounds down, also before 1970: half a second before the epoch becomes second -1, not 0.
  auto seconds = std::chrono::floor<std::chrono::seconds>(moment).time_since_epoch().count();
  GDateTime* utc = g_date_time_new_from_unix_utc(seconds);
  if (utc == nullptr) return std::nullopt;
  GTimeZone* zone = g_time_zone_new_local();
  GDateTime* local = g_date_time_to_timezone(utc, zone);
  g_time_zone_unref(zone);
  g_date_time_unref(utc);
  // A moment that is valid in UTC can still leave GLib's range of years once the zone's offset is
  // applied.
  if (local == nullptr) return std::nullopt;
  LocalFields fields;
  g_date_time_get_ymd(local, &fields.year, &fields.month, &fields.day);
  fields.weekday = g_date_time_get_day_of_week(local);
  fields.hour = g_date_time_get_hour(local);
  fields.minute = g_date_time_get_minute(local);
  g_date_time_unref(local);
  return fields;
}

}  // namespace

std::string relativeTimeIt(DateTime moment, DateTime now) {
  auto elapsed = now - moment;
  // Must come before the cast, which truncates towards zero: 90 seconds ahead would become -1
  // minutes and pass the test for under an hour.
  if (elapsed < elapsed.zero()) return "adesso";
  auto minutes = std::chrono::duration_cast<std::chrono::minutes>(elapsed).count();
  if (minutes == 0) return "adesso";
  if (minutes < 60) return std::to_string(minutes) + " min fa";
  auto hours = std::chrono::duration_cast<std::chrono::hours>(elapsed).count();
  if (hours < 24) return std::to_string(hours) + " h fa";
  // Whole periods of 24 hours, not calendar days: 47 hours give 1 and "ieri", 167 hours give 6 and
  // "6 g fa", 168 hours give 7 and the date.
  auto days = hours / 24;
  if (days == 1) return "ieri";
  if (days > 6) return formatDateIt(moment);
  return std::to_string(days) + " g fa";
}

std::string relativeTimeIt(DateTime moment) {
  // The system clock may tick finer than a microsecond; rounding down keeps the result from
  // running ahead of it.
  return relativeTimeIt(
      moment, std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now()));
}

std::string formatDateIt(DateTime moment) {
  auto fields = localFields(moment);
  if (!fields) return {};
  return std::to_string(fields->day) + " " + kMonthAbbreviations[fields->month - 1] + " " +
         std::to_string(fields->year);
}

std::string formatLongDateIt(DateTime moment) {
  auto fields = localFields(moment);
  if (!fields) return {};
  return std::string(kWeekdays[fields->weekday - 1]) + " " + std::to_string(fields->day) + " " +
         kMonthNames[fields->month - 1] + " " + std::to_string(fields->year);
}

std::string formatTimeIt(DateTime moment) {
  auto fields = localFields(moment);
  if (!fields) return {};
  // Minutes below ten get their zero from the separator: 7 and 5 give "7:0" and then "7:05".
  std::string text = std::to_string(fields->hour) + (fields->minute < 10 ? ":0" : ":");
  return text.append(std::to_string(fields->minute));
}

}  // namespace orvane
