#include "feeds/feed_dates.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "text/ascii_case.h"

namespace orvane::service {

namespace {

// A date and time as written, checked only when it becomes an instant.
struct WrittenTime {
  int year = 0;
  unsigned month = 1;
  unsigned day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int zoneMinutes = 0;  // east of UTC; a text without a zone is in UTC
};

std::optional<std::int64_t> instant(const WrittenTime& time) {
  using namespace std::chrono;
  year_month_day date{year{time.year}, month{time.month}, day{time.day}};
  if (!date.ok() || time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
  std::int64_t seconds = std::int64_t{sys_days(date).time_since_epoch().count()} * 86400 +
                         time.hour * 3600 + time.minute * 60 + time.second - time.zoneMinutes * 60;
  return seconds * 1000 + time.millisecond;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t leadingDigits(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && isDigit(text[count])) ++count;
  return count;
}

// Reads a text from its start, one part after the other.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  bool atEnd() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }
  std::size_t digitsAhead() const { return leadingDigits(rest_); }

  bool take(std::string_view any) {
    if (rest_.empty() || any.find(rest_.front()) == std::string_view::npos) return false;
    rest_.remove_prefix(1);
    return true;
  }
  void skipBlanks() {
    while (take(" \t\n\r")) {
    }
  }
  // Exactly `count` digits.
  std::optional<int> number(std::size_t count) {
    if (digitsAhead() < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value * 10 + (rest_[i] - '0');
    rest_.remove_prefix(count);
    return value;
  }
  // The digits of a fraction of a second, as milliseconds (further digits are dropped).
  std::optional<int> fraction() {
    std::size_t count = digitsAhead();
    if (count == 0) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < 3; ++i) value = value * 10 + (i < count ? rest_[i] - '0' : 0);
    rest_.remove_prefix(count);
    return value;
  }

 private:
  std::string_view rest_;
};

struct ZoneName {
  const char* name;
  int hours;
};

// UT and GMT, the US zones, the European ones the feeds of this reader's users write, and
// the military letters with the signs RFC 822 gives them.
constexpr std::array<ZoneName, 26> kZoneNames = {
    {{"ut", 0},    {"utc", 0},   {"gmt", 0},   {"z", 0},     {"est", -5},  {"edt", -4},
     {"cst", -6},  {"cdt", -5},  {"mst", -7},  {"mdt", -6},  {"pst", -8},  {"pdt", -7},
     {"ast", -4},  {"adt", -3},  {"akst", -9}, {"akdt", -8}, {"hst", -10}, {"hast", -10},
     {"hadt", -9}, {"sst", -11}, {"wet", 0},   {"west", 1},  {"cet", 1},   {"cest", 2},
     {"eet", 2},   {"eest", 3}}};

std::optional<int> namedZoneMinutes(std::string_view text) {
  std::string name = asciiLower(text);
  for (const ZoneName& zone : kZoneNames) {
    if (name == zone.name) return zone.hours * 60;
  }
  // A to M are west of UTC but for J, which names no zone; N to Y are east.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'y' && name[0] != 'j') {
    char letter = name[0];
    if (letter <= 'i') return -(letter - 'a' + 1) * 60;
    if (letter <= 'm') return -(letter - 'a') * 60;
    return (letter - 'n' + 1) * 60;
  }
  return std::nullopt;
}

// "+01:00", "+0100" or "+01"; the cursor is at the sign.
std::optional<int> numericZoneMinutes(Cursor& in) {
  bool west = in.rest().starts_with('-');
  if (!in.take("+-")) return std::nullopt;
  auto hours = in.number(2);
  if (!hours) return std::nullopt;
  int minutes = 0;
  if (in.take(":") || in.digitsAhead() > 0) {
    auto written = in.number(2);
    if (!written) return std::nullopt;
    minutes = *written;
  }
  if (*hours > 23 || minutes > 59) return std::nullopt;
  int total = *hours * 60 + minutes;
  return west ? -total : total;
}

// W3CDTF and the other ISO 8601 forms: "2004", "2004-01", "2004-01-01", then a "T", "t"
// or blank and "19", "19:48", "19:48:21" or "19:48:21.123", then "Z", "z", "+01:00",
// "+0100", "+01", a zone name or nothing; or the basic "20040101T194821Z".
std::optional<WrittenTime> readIsoDate(std::string_view text) {
  Cursor in(text);
  WrittenTime time;
  auto year = in.number(4);
  if (!year) return std::nullopt;
  time.year = *year;
  bool basic = in.digitsAhead() == 4;
  bool withDay = basic;
  if (basic || in.take("-")) {
    auto month = in.number(2);
    if (!month) return std::nullopt;
    time.month = static_cast<unsigned>(*month);
    if (basic || in.take("-")) {
      auto day = in.number(2);
      if (!day) return std::nullopt;
      time.day = static_cast<unsigned>(*day);
      withDay = true;
    }
  }
  if (in.atEnd()) return time;
  if (!withDay || !in.take("Tt ")) return std::nullopt;
  auto hour = in.number(2);
  if (!hour) return std::nullopt;
  time.hour = *hour;
  for (int* field : {&time.minute, &time.second}) {
    bool separated = in.take(":");
    if (!separated && in.digitsAhead() < 2) break;
    auto value = in.number(2);
    if (!value) return std::nullopt;
    *field = *value;
  }
  if (in.take(".,")) {
    auto millisecond = in.fraction();
    if (!millisecond) return std::nullopt;
    time.millisecond = *millisecond;
  }
  in.skipBlanks();
  if (in.atEnd() || in.take("Zz")) {
    time.zoneMinutes = 0;
  } else if (in.rest().front() == '+' || in.rest().front() == '-') {
    auto zone = numericZoneMinutes(in);
    if (!zone) return std::nullopt;
    time.zoneMinutes = *zone;
  } else {
    auto zone = namedZoneMinutes(in.rest());
    if (!zone) return std::nullopt;
    time.zoneMinutes = *zone;
    return time;
  }
  if (!in.atEnd()) return std::nullopt;
  return time;
}

// The index of the name that `word` writes, in full or by its first three letters or
// more ("Thu", "Thurs", "Thursday", "Sept"), or none.
template <std::size_t N>
std::optional<unsigned> nameIndex(std::string_view word, const std::array<const char*, N>& names) {
  if (word.ends_with('.')) word.remove_suffix(1);
  if (word.size() < 3) return std::nullopt;
  std::string lower = asciiLower(word);
  for (std::size_t i = 0; i < N; ++i) {
    if (std::string_view(names[i]).starts_with(lower)) return static_cast<unsigned>(i);
  }
  return std::nullopt;
}

constexpr std::array<const char*, 7> kWeekdays = {"monday", "tuesday",  "wednesday", "thursday",
                                                  "friday", "saturday", "sunday"};
constexpr std::array<const char*, 12> kMonths = {"january",   "february", "march",    "april",
                                                 "may",       "june",     "july",     "august",
                                                 "september", "october",  "november", "december"};

// The words of an RFC 822 date: separated by blanks and commas, with the dashes of
// "01-Jan-04" and the comments in parentheses dropped.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  int comment = 0;
  std::size_t start = std::string_view::npos;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : ' ';
    bool dash = c == '-' && start != std::string_view::npos;  // a zone's sign begins a word
    bool separator = isBlank(c) || c == ',' || c == '(' || c == ')' || dash;
    if (separator && start != std::string_view::npos) {
      if (comment == 0) found.push_back(text.substr(start, i - start));
      start = std::string_view::npos;
    }
    if (c == '(') ++comment;
    if (c == ')' && comment > 0) --comment;
    if (!separator && start == std::string_view::npos) start = i;
  }
  return found;
}

// "19:48", "19:48:21" or "19:48:21.5".
bool readClock(std::string_view word, WrittenTime& time) {
  Cursor in(word);
  std::size_t hourDigits = in.digitsAhead();
  if (hourDigits == 0 || hourDigits > 2) return false;
  time.hour = *in.number(hourDigits);
  for (int* field : {&time.minute, &time.second}) {
    if (!in.take(":")) break;
    auto value = in.number(2);
    if (!value) return false;
    *field = *value;
  }
  if (in.take(".,")) {
    auto millisecond = in.fraction();
    if (!millisecond) return false;
    time.millisecond = *millisecond;
  }
  return in.atEnd();
}

// A year of one to four digits; two-digit years are 2000-2049 and 1950-1999, and
// three-digit ones count from 1900, as RFC 2822 reads them.
std::optional<int> readYear(std::string_view word) {
  if (word.empty() || word.size() > 4) return std::nullopt;
  int year = *Cursor(word).number(word.size());
  if (word.size() == 4) return year;
  if (word.size() <= 2 && year < 50) return 2000 + year;
  return 1900 + year;
}

// RFC 822 and the forms around it: "Thu, 01 Jan 2004 19:48:21 GMT", without day name,
// seconds, time or zone, with "-0500", "EST" or "A", "Thursday, 01-Jan-04 19:48:21 GMT",
// "Thursday, 01 January 2004", "Jan 1 2004", "January 1, 2004 19:48",
// "Thu Jan  1 19:48:21 2004".
std::optional<WrittenTime> readRfc822Date(std::string_view text) {
  WrittenTime time;
  std::optional<unsigned> month;
  std::vector<std::string_view> numbers;  // the day, then the year
  bool clock = false;
  bool zone = false;
  std::vector<std::string_view> all = words(text);
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::string_view word = all[i];
    if (i == 0 && nameIndex(word, kWeekdays)) continue;
    if (auto index = nameIndex(word, kMonths); index && !month) {
      month = *index + 1;
    } else if (Cursor in(word); !zone && (word.front() == '+' || word.front() == '-')) {
      auto minutes = numericZoneMinutes(in);
      if (!minutes || !in.atEnd()) return std::nullopt;
      time.zoneMinutes = *minutes;
      zone = true;
    } else if (word.find(':') != std::string_view::npos && !clock) {
      if (!readClock(word, time)) return std::nullopt;
      clock = true;
    } else if (leadingDigits(word) == word.size() && numbers.size() < 2) {
      numbers.push_back(word);
    } else if (auto minutes = namedZoneMinutes(word); minutes && !zone) {
      time.zoneMinutes = *minutes;
      zone = true;
    } else {
      return std::nullopt;
    }
  }
  if (!month || numbers.size() != 2 || numbers[0].size() > 2) return std::nullopt;
  auto year = readYear(numbers[1]);
  if (!year) return std::nullopt;
  time.month = *month;
  time.day = static_cast<unsigned>(*Cursor(numbers[0]).number(numbers[0].size()));
  time.year = *year;
  return time;
}

}  // namespace

std::optional<std::int64_t> readFeedDate(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  std::optional<WrittenTime> written =
      leadingDigits(text) >= 4 ? readIsoDate(text) : readRfc822Date(text);
  if (!written) return std::nullopt;
  return instant(*written);
}

}  // namespace orvane::service
