/*
 * Checks the Italian relative times, dates and clock times against a table of moments, each with
 * the text expected in four time zones. The outer loop switches the process to one zone at a time
 * through TZ, and every row is then formatted in that zone. Relative times are measured from a
 * fixed moment, so those rows do not depend on when the test runs. A separate test covers the form
 * that reads the current time.
 */
#include "core/utils/time_texts_it.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace orvane {
namespace {

using namespace std::chrono_literals;

DateTime utc(int y, unsigned m, unsigned d, int hour = 0, int minute = 0, int second = 0) {
  return DateTime(std::chrono::sys_days(std::chrono::year(y) / m / d)) + std::chrono::hours(hour) +
         std::chrono::minutes(minute) + std::chrono::seconds(second);
}

// Sets TZ for its scope and puts the previous value back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // The old value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv has changed the variable.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ now, as not every local time function rereads it by
    // itself.
    tzset();
  }
  ~ZoneScope() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      // TZ was not set before, and setting it to an empty string would not be the same as having
      // none.
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would put the old zone back a second time, possibly in the middle of another scope.
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The order matters: expected texts are matched to zones by index alone, so a change here means
// reordering each row that differs by zone.
constexpr std::array<const char*, 4> kZones = {"Europe/Rome", "UTC", "America/New_York",
                                               "Asia/Kolkata"};
using PerZone = std::array<const char*, kZones.size()>;

PerZone all(const char* text) {
  return {text, text, text, text};
}

// Sunday noon UTC, eleven hours after Rome moved its clocks forward (CET to CEST).
const DateTime kNow = utc(2024, 3, 31, 12);

enum class Text { relative, date, longDate, time };

std::string textOf(Text text, DateTime moment) {
  switch (text) {
    case Text::relative:
      return relativeTimeIt(moment, kNow);
    case Text::date:
      return formatDateIt(moment);
    case Text::longDate:
      return formatLongDateIt(moment);
    case Text::time:
      return formatTimeIt(moment);
  }
  // Reached only if the value is none of the enumerators, since each case returns.
  return {};
}

TEST(TimeTextsIt, BoundariesAndLocalTimeInEveryZone) {
  struct Case {
    const char* what;
    Text text;
    DateTime moment;
    PerZone expected;  // in the order of kZones
  };
  // Relative rows sit on both sides of each change of unit, and units are cut, not rounded: 59 min
  // 59 s is still "59 min fa". From 7 days on, the local date is shown: 7 d 13 h before noon on 31
  // March is 23:00 UTC on the 23rd, already the 24th in Rome and Kolkata. The row before 1970
  // needs rounding down, as cutting -0.5 s towards zero would give 0:00 in UTC instead of 23:59.
  const Case cases[] = {
      {"10 minutes ahead", Text::relative, kNow + 10min, all("adesso")},
      {"now", Text::relative, kNow, all("adesso")},
      {"59 s", Text::relative, kNow - 59s, all("adesso")},
      {"60 s", Text::relative, kNow - 60s, all("1 min fa")},
      {"59 min 59 s", Text::relative, kNow - 59min - 59s, all("59 min fa")},
      {"60 min", Text::relative, kNow - 60min, all("1 h fa")},
      {"23 h 59 min, across the short night", Text::relative, kNow - 23h - 59min, all("23 h fa")},
      {"24 h", Text::relative, kNow - 24h, all("ieri")},
      {"47 h 59 min 59 s", Text::relative, kNow - 47h - 59min - 59s, all("ieri")},
      {"48 h", Text::relative, kNow - 48h, all("2 g fa")},
      {"6 d 23 h 59 min", Text::relative, kNow - 6 * 24h - 23h - 59min, all("6 g fa")},
      {"7 d", Text::relative, kNow - 7 * 24h, all("24 mar 2024")},
      {"7 d 13 h, the local date",
       Text::relative,
       kNow - 7 * 24h - 13h,
       {"24 mar 2024", "23 mar 2024", "23 mar 2024", "24 mar 2024"}},

      {"05:05 UTC", Text::time, utc(2024, 3, 5, 5, 5), {"6:05", "5:05", "0:05", "10:35"}},
      {"summer time", Text::time, utc(2024, 6, 1, 16, 30), {"18:30", "16:30", "12:30", "22:00"}},
      {"before Rome's clocks go forward",
       Text::time,
       utc(2024, 3, 31, 0, 59),
       {"1:59", "0:59", "20:59", "6:29"}},
      {"after Rome's clocks go forward",
       Text::time,
       utc(2024, 3, 31, 1, 0),
       {"3:00", "1:00", "21:00", "6:30"}},
      {"Rome's first 2:30 in October",
       Text::time,
       utc(2024, 10, 27, 0, 30),
       {"2:30", "0:30", "20:30", "6:00"}},
      {"Rome's second 2:30 in October",
       Text::time,
       utc(2024, 10, 27, 1, 30),
       {"2:30", "1:30", "21:30", "7:00"}},
      {"before New York's clocks go forward",
       Text::time,
       utc(2024, 3, 10, 6, 59),
       {"7:59", "6:59", "1:59", "12:29"}},
      {"after New York's clocks go forward",
       Text::time,
       utc(2024, 3, 10, 7, 0),
       {"8:00", "7:00", "3:00", "12:30"}},
      {"half a second before 1970",
       Text::time,
       utc(1970, 1, 1) - 500ms,
       {"0:59", "23:59", "18:59", "5:29"}},

      {"local midnight on the short night",
       Text::date,
       utc(2024, 3, 30, 23, 30),
       {"31 mar 2024", "30 mar 2024", "30 mar 2024", "31 mar 2024"}},
      {"a summer evening of 1969",
       Text::longDate,
       utc(1969, 7, 20, 20, 17),
       {"domenica 20 luglio 1969", "domenica 20 luglio 1969", "domenica 20 luglio 1969",
        "lunedì 21 luglio 1969"}},
  };

  // Noon UTC falls on the same date in every zone above.
  struct Day {
    DateTime noon;
    const char* date;
    const char* longDate;
  };
  // One day in each month, chosen so that all seven weekdays occur too; every month and weekday
  // name is checked at least once.
  const Day calendar[] = {
      {utc(2024, 1, 1, 12), "1 gen 2024", "lunedì 1 gennaio 2024"},
      {utc(2024, 2, 6, 12), "6 feb 2024", "martedì 6 febbraio 2024"},
      {utc(2024, 3, 6, 12), "6 mar 2024", "mercoledì 6 marzo 2024"},
      {utc(2024, 4, 4, 12), "4 apr 2024", "giovedì 4 aprile 2024"},
      {utc(2024, 5, 3, 12), "3 mag 2024", "venerdì 3 maggio 2024"},
      {utc(2024, 6, 8, 12), "8 giu 2024", "sabato 8 giugno 2024"},
      {utc(2024, 7, 7, 12), "7 lug 2024", "domenica 7 luglio 2024"},
      {utc(2024, 8, 12, 12), "12 ago 2024", "lunedì 12 agosto 2024"},
      {utc(2024, 9, 10, 12), "10 set 2024", "martedì 10 settembre 2024"},
      {utc(2024, 10, 9, 12), "9 ott 2024", "mercoledì 9 ottobre 2024"},
      {utc(2024, 11, 14, 12), "14 nov 2024", "giovedì 14 novembre 2024"},
      {utc(2024, 12, 20, 12), "20 dic 2024", "venerdì 20 dicembre 2024"},
  };

  for (std::size_t zone = 0; zone < kZones.size(); ++zone) {
    ZoneScope scope(kZones[zone]);
    SCOPED_TRACE(kZones[zone]);
    for (const Case& c : cases) {
      EXPECT_EQ(textOf(c.text, c.moment), c.expected[zone]) << c.what;
    }
    for (const Day& day : calendar) {
      EXPECT_EQ(formatDateIt(day.noon), day.date);
      EXPECT_EQ(formatLongDateIt(day.noon), day.longDate);
    }
  }
}

TEST(TimeTextsIt, WithoutNowTheAgeIsTakenAtTheCurrentTime) {
  auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  // The extra second keeps the age clear of the five-minute boundary, and the test can then run
  // for almost 59 s before the text would become "6 min fa".
  EXPECT_EQ(relativeTimeIt(now - 5min - 1s), "5 min fa");
  EXPECT_EQ(relativeTimeIt(now + 1h), "adesso");
}

}  // namespace
}  // namespace orvane
