// The dates feeds really write, read as instants, and impossible ones left unread.
#include "feeds/feed_dates.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace orvane::service {
namespace {

// The instant of a complete ISO 8601 text with its zone, in milliseconds.
std::int64_t utc(const char* iso) {
  // With no default zone given, GLib returns null for a text that lacks one, so an expected
  // instant must name its zone. The autoptr releases the value on each way out.
  g_autoptr(GDateTime) time = g_date_time_new_from_iso8601(iso, nullptr);
  EXPECT_NE(time, nullptr) << iso;
  if (time == nullptr) return 0;
  // Whole seconds times 1000, plus the microseconds cut to milliseconds: an instant ending in
  // 21.123 adds 123.
  return g_date_time_to_unix(time) * 1000 + g_date_time_get_microsecond(time) / 1000;
}

TEST(FeedDatesTest, TheFormsFeedsWriteAreRead) {
  struct Case {
    // The text as a feed would write it, paired below with the same instant in UTC.
    const char* written;
    const char* instant;
  };
  // A zone ahead of UTC is subtracted, one behind is added: 19:48 at +0100 is 18:48, and at EST,
  // five hours behind, 00:48 the next day. Of the single letters, A and M are read as 1 and 12
  // hours behind, N and Y as 1 and 12 ahead. No zone means UTC. Two-digit years 04 and 49 fall in
  // the 2000s, 99 in the 1900s. A missing time is midnight, a missing month or day the first. The
  // weekday is not held against the date: 29 February 2004 was a Sunday, yet it is read with Thu.
  // Fractions are cut to milliseconds, so .123456 gives 123.
  const Case cases[] = {
      // RFC 822 and its variants
      {"Thu, 01 Jan 2004 19:48:21 GMT", "2004-01-01T19:48:21Z"},
      {"Thu, 01 Jan 2004 19:48 GMT", "2004-01-01T19:48:00Z"},
      {"01 Jan 2004 19:48:21 GMT", "2004-01-01T19:48:21Z"},
      {"Thu,01 Jan 2004 19:48:21 UT", "2004-01-01T19:48:21Z"},
      {"thu, 01 jan 2004 19:48:21 gmt", "2004-01-01T19:48:21Z"},
      {"Thu, 1 Jan 2004 19:48:21 +0100", "2004-01-01T18:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 -0500", "2004-01-02T00:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 +01:00", "2004-01-01T18:48:21Z"},
      {"Thu, 1 Jan 2004 19:48:21 EST", "2004-01-02T00:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 EDT", "2004-01-01T23:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 CST", "2004-01-02T01:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 MDT", "2004-01-02T01:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 PST", "2004-01-02T03:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 PDT", "2004-01-02T02:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 CET", "2004-01-01T18:48:21Z"},
      {"Thu, 01 Jul 2004 19:48:21 CEST", "2004-07-01T17:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 Z", "2004-01-01T19:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 A", "2004-01-01T20:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 M", "2004-01-02T07:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 N", "2004-01-01T18:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 Y", "2004-01-01T07:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21", "2004-01-01T19:48:21Z"},
      {"Thu, 01 Jan 2004\n  19:48:21 GMT", "2004-01-01T19:48:21Z"},
      {"Thu, 01 Jan 2004 19:48:21 -0800 (PST)", "2004-01-02T03:48:21Z"},
      {"Thu, 01 Jan 04 19:48:21 GMT", "2004-01-01T19:48:21Z"},
      {"Fri, 01 Jan 99 19:48:21 GMT", "1999-01-01T19:48:21Z"},
      {"Sat, 01 Jan 49 19:48:21 GMT", "2049-01-01T19:48:21Z"},
      {"Thursday, 01-Jan-04 19:48:21 GMT", "2004-01-01T19:48:21Z"},
      {"Thu Jan  1 19:48:21 2004", "2004-01-01T19:48:21Z"},
      {"Thursday, 01 January 2004", "2004-01-01T00:00:00Z"},
      {"Thurs, 01 Sept 2004", "2004-09-01T00:00:00Z"},
      {"Jan 1 2004", "2004-01-01T00:00:00Z"},
      {"January 1, 2004 19:48", "2004-01-01T19:48:00Z"},
      {"Thu, 29 Feb 2004 19:48:21 GMT", "2004-02-29T19:48:21Z"},
      // W3CDTF and ISO 8601
      {"2004-01-01T19:48:21Z", "2004-01-01T19:48:21Z"},
      {"2004-01-01T19:48:21+01:00", "2004-01-01T18:48:21Z"},
      {"2004-01-01T19:48:21+0100", "2004-01-01T18:48:21Z"},
      {"2004-01-01T19:48:21-05", "2004-01-02T00:48:21Z"},
      {"2004-01-01T19:48:21.123456-05:00", "2004-01-02T00:48:21.123Z"},
      {"2004-01-01T19:48:21,5Z", "2004-01-01T19:48:21.500Z"},
      {"2004-01-01T19:48Z", "2004-01-01T19:48:00Z"},
      {"2004-01-01T19:48:21", "2004-01-01T19:48:21Z"},
      {"2004-01-01 19:48:21", "2004-01-01T19:48:21Z"},
      {"2004-01-01 19:48:21 +0100", "2004-01-01T18:48:21Z"},
      {"2004-01-01 19:48:21 UTC", "2004-01-01T19:48:21Z"},
      {"2004-01-01t19:48:21z", "2004-01-01T19:48:21Z"},
      {"20040101T194821Z", "2004-01-01T19:48:21Z"},
      {"20040101", "2004-01-01T00:00:00Z"},
      {"2004-01-01", "2004-01-01T00:00:00Z"},
      {"2004-01", "2004-01-01T00:00:00Z"},
      {"2004", "2004-01-01T00:00:00Z"},
      {"  2004-01-01T19:48:21Z\t", "2004-01-01T19:48:21Z"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.written);
    // The reader returns an optional, so a date left unread differs from any instant and fails
    // here.
    EXPECT_EQ(readFeedDate(testCase.written), utc(testCase.instant));
  }
}

TEST(FeedDatesTest, ImpossibleOrUnknownDatesAreUnread) {
  // Values out of range are not carried over: 30 February does not become 1 March, 2003 has no 29
  // February, and hour 24 and second 61 are refused. An unknown zone, such as XYZ, Roma or the
  // letter J, leaves the whole date unread instead of falling back to UTC. Jan 2004 is refused
  // although 2004-01 is read, and a time needs a full date before it.
  for (const char* written : {
           "2004-13-01",
           "2004-02-30",
           "2003-02-29",
           "2004-01-01T25:00:00Z",
           "2004-01-01T19:60:00Z",
           "2004-01-01T19:48:61Z",
           "2004-01-01T19:48:21+25:00",
           "2004-01T19:48Z",
           "2004-01-01T19:48:21 Roma",
           "Mon, 30 Feb 2004 10:00:00 GMT",
           "Thu, 01 Jan 2004 24:00:00 GMT",
           "Thu, 01 Foo 2004 10:00:00 GMT",
           "Thu, 01 Jan 2004 10:00:00 XYZ",
           "Thu, 01 Jan 2004 10:00:00 J",
           "Thu, 32 Jan 2004",
           "Jan 2004",
           "",
           "ieri",
           "1 2 3",
       }) {
    SCOPED_TRACE(written);
    EXPECT_EQ(readFeedDate(written), std::nullopt);
  }
}

}  // namespace
}  // namespace orvane::service
