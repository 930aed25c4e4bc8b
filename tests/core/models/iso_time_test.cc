// ISO-8601 date-times: every accepted form, refused texts, local time and the UTC writer.
#include "core/models/iso_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace orvane {
namespace {

// Local time is Central European time (with summer time) for the tests that need one.
class IsoTimeTest : public ::testing::Test {
 protected:
  // TZ belongs to the whole process, so its value is saved before it is replaced. When it was not
  // set at all, savedZone_ stays empty.
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
    // The rule is spelled out in the variable itself, so no time zone database is needed: one hour
    // ahead of UTC, two in summer, changing on the last Sundays of March and October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // The C library looks at TZ again at this call; setting the variable alone is not a dependable
    // way to change local time.
    tzset();
  }
  void TearDown() override {
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      // An empty TZ is not the same as none, so a variable that was absent is removed and not set
      // to an empty text.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> savedZone_;
};

// Turns a refused text into "none", so that a failing case prints a readable difference instead of
// throwing on an empty optional.
std::string utcOf(const char* text) {
  auto time = parseIsoDateTime(text);
  return time ? formatIsoUtc(*time) : "none";
}

TEST_F(IsoTimeTest, ReadsEveryAcceptedForm) {
  // Digits past the sixth are cut, not rounded: .1234569 gives .123456. Date and time may each be
  // compact or separated, independently of each other. An offset is subtracted, so 00:15 at +01:00
  // falls on the day before. Years outside four digits carry a sign and six digits, and one hour
  // before year 0000 is year -000001.
  const std::pair<const char*, const char*> cases[] = {
      {"2024-05-01T08:30:00Z", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T08:30:00.123Z", "2024-05-01T08:30:00.123Z"},
      {"2024-05-01T08:30:00,5Z", "2024-05-01T08:30:00.500Z"},
      {"2024-05-01T08:30:00.123456Z", "2024-05-01T08:30:00.123456Z"},
      {"2024-05-01T08:30:00.1234569Z", "2024-05-01T08:30:00.123456Z"},
      {"2024-05-01 08:30:00Z", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T08:30Z", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T08Z", "2024-05-01T08:00:00.000Z"},
      {"20240501T083000Z", "2024-05-01T08:30:00.000Z"},
      {"20240501T083000.25Z", "2024-05-01T08:30:00.250Z"},
      {"20240501 0830Z", "2024-05-01T08:30:00.000Z"},
      {"20240501T08:30:00Z", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T083000Z", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T10:30:00+02:00", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T10:30:00+0200", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T10:30:00+02", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T03:00:00-05:30", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T08:30:00-00:00", "2024-05-01T08:30:00.000Z"},
      {"2024-05-01T00:15:00+01:00", "2024-04-30T23:15:00.000Z"},
      {"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00.000Z"},
      {"2024-02-29T12:00:00Z", "2024-02-29T12:00:00.000Z"},
      {"2000-02-29T00:00:00Z", "2000-02-29T00:00:00.000Z"},
      {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
      {"0000-01-01T00:00:00+01:00", "-000001-12-31T23:00:00.000Z"},
      {"-000001-12-31T23:00:00Z", "-000001-12-31T23:00:00.000Z"},
      {"+012024-05-01T08:30:00Z", "+012024-05-01T08:30:00.000Z"},
      // Without a zone: local time, here summer (+02:00) or winter (+01:00) time.
      {"2024-05-01T10:30:00", "2024-05-01T08:30:00.000Z"},
      {"2024-01-15 09:00", "2024-01-15T08:00:00.000Z"},
      {"2024-05-01T10:30:00.5", "2024-05-01T08:30:00.500Z"},
      {"2024-05-01", "2024-04-30T22:00:00.000Z"},
      {"20240115", "2024-01-14T23:00:00.000Z"},
      // Next to the changes of the local offset.
      {"2024-03-31T01:30:00", "2024-03-31T00:30:00.000Z"},
      {"2024-03-31T03:30:00", "2024-03-31T01:30:00.000Z"},
      {"2024-10-27T04:00:00", "2024-10-27T03:00:00.000Z"},
  };
  for (const auto& [text, utc] : cases) EXPECT_EQ(utcOf(text), utc) << text;
}

TEST_F(IsoTimeTest, RefusesOtherTexts) {
  // Near misses of the accepted forms. Separators may not be mixed inside the date or inside the
  // time, a signed year needs six digits, and a fraction needs seconds before it. Days must exist,
  // so 29 February fails in 2023 and 1900. Hour 24, second 60, lower-case t or z, spaces around
  // the text and a zone without a time are refused as well.
  const char* const cases[] = {
      "",
      "2024",
      "2024-05",
      "2024-5-01",
      "2024-05-1",
      "24-05-01",
      "2024-0501",
      "202405-01",
      "2024/05/01",
      "+2024-05-01",
      "2024-13-01",
      "2024-00-10",
      "2024-05-00",
      "2023-02-29",
      "1900-02-29",
      "2024-04-31",
      "2024-05-01T",
      "2024-05-01X08:30",
      "2024-05-01t08:30Z",
      "2024-05-01T8:30",
      "2024-05-01T08:3",
      "2024-05-01T08:",
      "2024-05-01T24:00",
      "2024-05-01T12:60",
      "2024-05-01T12:30:60",
      "2024-05-01T12:30:00.",
      "2024-05-01T12:30:00.Z",
      "2024-05-01T12.5Z",
      "2024-05-01T12:30.5Z",
      "2024-05-01T12:3000Z",
      "2024-05-01T1230:00Z",
      "2024-05-01T08:30z",
      "2024-05-01T08:30 Z",
      "2024-05-01T08:30:00ZZ",
      "2024-05-01T08:30:00Z+01",
      "2024-05-01T08:30:00+2",
      "2024-05-01T08:30:00+02:",
      "2024-05-01T08:30:00+02:0",
      "2024-05-01T08:30:00+24:00",
      "2024-05-01T08:30:00+02:60",
      "2024-05-01T08:30:00 +02:00",
      "2024-05-01Z",
      " 2024-05-01",
      "2024-05-01 ",
      "1714552200",
      "not a date",
      "\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-05-01",
  };
  // The whole text has to match: a valid date followed by one space is already refused.
  for (const char* text : cases) EXPECT_EQ(parseIsoDateTime(text), std::nullopt) << text;
}

// This test needs no fixture, because every text ends in Z and the local zone plays no part.
TEST(IsoTimeWriterTest, WritesUtcWithMillisecondsAndMicrosecondsWhenThereAreAny) {
  using std::chrono::microseconds;
  // Six digits appear as soon as the microseconds are not a multiple of a thousand, so 123400 is
  // written in full. One microsecond before the epoch must borrow from the previous second and
  // gives 23:59:59.999999. From year 10000 on the year takes a sign and six digits.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1, "1970-01-01T00:00:00.000001Z"},
      {-1, "1969-12-31T23:59:59.999999Z"},
      {1'714'552'200'123'000, "2024-05-01T08:30:00.123Z"},
      {1'714'552'200'123'400, "2024-05-01T08:30:00.123400Z"},
      {253'402'300'799'999'000, "9999-12-31T23:59:59.999Z"},
      {253'402'300'800'000'000, "+010000-01-01T00:00:00.000Z"},
  };
  for (const auto& [micros, text] : cases) {
    EXPECT_EQ(formatIsoUtc(DateTime(microseconds(micros))), text) << micros;
    // Reading the text back must give the exact count again, so writer and reader are checked as
    // inverses on each value.
    EXPECT_EQ(parseIsoDateTime(text), DateTime(microseconds(micros))) << text;
  }
}

}  // namespace
}  // namespace orvane
