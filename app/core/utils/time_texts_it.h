// Italian texts for moments in time: the age of an article, short and long dates and the
// clock time. Moments are instants on the UTC time line; the texts show them in the local
// time zone, which follows the TZ environment variable (read again at every call).
#pragma once

#include <chrono>
#include <string>

#include "core/models/iso_time.h"

namespace orvane {

// The age of `moment` at `now`, from the elapsed time truncated to whole units:
//   in the future or under a minute  "adesso"
//   under an hour                    "<minutes> min fa"
//   under a day                      "<hours> h fa"
//   24 to 48 hours                   "ieri"
//   2 to 6 days                      "<days> g fa"
//   7 days or more                   formatDateIt(moment)
std::string relativeTimeIt(DateTime moment, DateTime now);
// The same, at the current time.
std::string relativeTimeIt(DateTime moment);

// "5 mar 2024": day without leading zero, abbreviated month, year.
std::string formatDateIt(DateTime moment);

// "lunedì 5 marzo 2024": weekday, day without leading zero, month, year.
std::string formatLongDateIt(DateTime moment);

// "7:05", "18:30": the hour on the 24-hour clock without leading zero, two-digit minutes.
std::string formatTimeIt(DateTime moment);

// Moments outside the years 1–9999 of the local calendar give an empty date or time.

}  // namespace orvane
