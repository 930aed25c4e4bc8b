// ISO-8601 date-times as the records read and write them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// An instant on the UTC time line, to the microsecond. Screens show it in local time.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

// Reads an ISO-8601 date or date-time:
//   date  YYYY-MM-DD or YYYYMMDD (a year outside 0000-9999 as a sign and six digits);
//   then optionally "T" or " " and a time HH, HH:MM, HH:MM:SS, HHMM or HHMMSS, where the
//   seconds may carry a fraction after "." or "," (digits beyond the microsecond dropped);
//   then optionally a zone: "Z", or a sign and HH, HH:MM or HHMM.
// A text without zone is local time; a date alone is local midnight. Anything else, and
// fields out of range (month 13, 30 February, 24:00, 12:60), gives none.
std::optional<DateTime> parseIsoDateTime(std::string_view text);

// The instant in UTC as "YYYY-MM-DDTHH:MM:SS.mmmZ", with three more digits when the
// microseconds are not zero.
std::string formatIsoUtc(DateTime time);

// The instant as local wall-clock time, "YYYY-MM-DDTHH:MM:SS.mmm" (with three more digits
// when the microseconds are not zero) and no zone: parseIsoDateTime reads it back as the
// same instant while the local zone stays the same.
std::string formatIsoLocal(DateTime time);

}  // namespace orvane
