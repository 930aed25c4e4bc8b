#include "core/models/iso_time.h"

#include <cstdint>
#include <ctime>

namespace orvane {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kMicrosPerDay = kSecondsPerDay * kMicrosPerSecond;
// About 273,000 years either side of 1970: every such instant fits in the microsecond count.
constexpr std::int64_t kMaxDays = 100'000'000;

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

unsigned daysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The UTC offset of local time at the instant `seconds` since the epoch.
std::int64_t localOffsetAt(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm fields{};
  if (localtime_r(&time, &fields) == nullptr) return 0;
  return fields.tm_gmtoff;
}

// The instant of a local wall-clock time given as seconds "as if it were UTC". The second
// step settles times next to a change of the local offset. The zone follows TZ as it is now.
std::int64_t localToUtc(std::int64_t wallSeconds) {
  tzset();
  const std::int64_t guess = wallSeconds - localOffsetAt(wallSeconds);
  return wallSeconds - localOffsetAt(guess);
}

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool atEnd() const { return position_ == text_.size(); }
  bool digitNext() const { return !atEnd() && isDigit(text_[position_]); }

  bool take(char wanted) {
    if (atEnd() || text_[position_] != wanted) return false;
    ++position_;
    return true;
  }

  // A sign, as +1 or -1, or 0 when none comes next.
  int takeSign() {
    if (take('+')) return 1;
    if (take('-')) return -1;
    return 0;
  }

  // Exactly `count` digits.
  bool digits(int count, std::int64_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
      if (!digitNext()) return false;
      value = value * 10 + (text_[position_++] - '0');
    }
    return true;
  }

  // One or more digits of a fraction of a second, as microseconds.
  bool fraction(std::int64_t& micros) {
    micros = 0;
    int kept = 0;
    if (!digitNext()) return false;
    for (; digitNext(); ++position_) {
      if (kept < 6) {
        micros = micros * 10 + (text_[position_] - '0');
        ++kept;
      }
    }
    for (; kept < 6; ++kept) micros *= 10;
    return true;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view text_;
  std::size_t position_ = 0;
};

bool parseDate(Cursor& in, std::int64_t& days) {
  std::int64_t year = 0, month = 0, day = 0;
  if (int sign = in.takeSign(); sign != 0) {
    if (!in.digits(6, year)) return false;
    year *= sign;
  } else if (!in.digits(4, year)) {
    return false;
  }
  const bool hyphens = in.take('-');
  if (!in.digits(2, month) || (hyphens && !in.take('-')) || !in.digits(2, day)) return false;
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, static_cast<unsigned>(month))) {
    return false;
  }
  days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return days >= -kMaxDays && days <= kMaxDays;
}

// Hours, then optionally minutes, then optionally seconds with a fraction; colons between
// all of them or none.
bool parseTime(Cursor& in, std::int64_t& seconds, std::int64_t& micros) {
  std::int64_t hour = 0, minute = 0, second = 0;
  micros = 0;
  if (!in.digits(2, hour)) return false;
  const bool colons = in.take(':');
  if (colons || in.digitNext()) {
    if (!in.digits(2, minute)) return false;
    if (colons ? in.take(':') : in.digitNext()) {
      if (!in.digits(2, second)) return false;
      if ((in.take('.') || in.take(',')) && !in.fraction(micros)) return false;
    }
  }
  if (hour > 23 || minute > 59 || second > 59) return false;
  seconds = hour * 3600 + minute * 60 + second;
  return true;
}

// "Z" or a signed offset HH, HH:MM or HHMM, as seconds east of UTC.
bool parseZone(Cursor& in, std::int64_t& offset) {
  offset = 0;
  if (in.take('Z')) return true;
  const int sign = in.takeSign();
  std::int64_t hours = 0, minutes = 0;
  if (sign == 0 || !in.digits(2, hours)) return false;
  if ((in.take(':') || in.digitNext()) && !in.digits(2, minutes)) return false;
  if (hours > 23 || minutes > 59) return false;
  offset = sign * (hours * 3600 + minutes * 60);
  return true;
}

char* putDigits(char* out, std::int64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

// The wall-clock time `count` microseconds after the epoch as "YYYY-MM-DDTHH:MM:SS.mmm", with three
// more digits when the microseconds are not zero, and `zone` after it.
std::string formatWallClock(std::int64_t count, std::string_view zone) {
  std::int64_t days = count / kMicrosPerDay;
  std::int64_t micros = count % kMicrosPerDay;
  if (micros < 0) {
    micros += kMicrosPerDay;
    --days;
  }
  const CivilDate date = civilFromDays(days);
  const std::int64_t seconds = micros / kMicrosPerSecond;
  const std::int64_t fraction = micros % kMicrosPerSecond;

  char buffer[40];
  char* out = buffer;
  if (date.year >= 0 && date.year <= 9999) {
    out = putDigits(out, date.year, 4);
  } else {
    *out++ = date.year < 0 ? '-' : '+';
    out = putDigits(out, date.year < 0 ? -date.year : date.year, 6);
  }
  *out++ = '-';
  out = putDigits(out, date.month, 2);
  *out++ = '-';
  out = putDigits(out, date.day, 2);
  *out++ = 'T';
  out = putDigits(out, seconds / 3600, 2);
  *out++ = ':';
  out = putDigits(out, seconds / 60 % 60, 2);
  *out++ = ':';
  out = putDigits(out, seconds % 60, 2);
  *out++ = '.';
  out = fraction % 1000 == 0 ? putDigits(out, fraction / 1000, 3) : putDigits(out, fraction, 6);
  std::string text(buffer, out);
  text += zone;
  return text;
}

}  // namespace

std::optional<DateTime> parseIsoDateTime(std::string_view text) {
  Cursor in(text);
  std::int64_t days = 0, seconds = 0, micros = 0, offset = 0;
  if (!parseDate(in, days)) return std::nullopt;
  bool zoned = false;
  if (!in.atEnd()) {
    if (!in.take('T') && !in.take(' ')) return std::nullopt;
    if (!parseTime(in, seconds, micros)) return std::nullopt;
    if (!in.atEnd()) {
      if (!parseZone(in, offset)) return std::nullopt;
      zoned = true;
    }
  }
  if (!in.atEnd()) return std::nullopt;
  const std::int64_t wall = days * kSecondsPerDay + seconds;
  const std::int64_t utc = zoned ? wall - offset : localToUtc(wall);
  return DateTime(std::chrono::microseconds(utc * kMicrosPerSecond + micros));
}

std::string formatIsoUtc(DateTime time) {
  return formatWallClock(time.time_since_epoch().count(), "Z");
}

std::string formatIsoLocal(DateTime time) {
  const std::int64_t count = time.time_since_epoch().count();
  tzset();
  std::int64_t seconds = count / kMicrosPerSecond - (count % kMicrosPerSecond < 0 ? 1 : 0);
  return formatWallClock(count + localOffsetAt(seconds) * kMicrosPerSecond, "");
}

}  // namespace orvane
