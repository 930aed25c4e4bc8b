// The account records' JSON readers and writers, and the time-of-day rule.
#include "core/models/user.h"

#include <gtest/gtest.h>

#include "core/models/auth_state.h"
#include "core/models/json_read.h"

namespace orvane {
namespace {

using nlohmann::json;

// Pins how UserSettings, User and AuthSession are read from and written to JSON, and which strings
// count as a time of day. The settings reader is lenient: a key it can't use falls back to a
// default. The user and session readers throw FormatError when a required part is absent or of the
// wrong kind. Round trips through toJson and fromJson tie the two directions together, and the
// time rule of the first test shows up again in the settings, where "7:00" gives way to "07:00".
TEST(TimeOfDayTest, AcceptsOnlyTwoDigitHoursAndMinutesInRange) {
  // The last row spells 07:00 in Arabic-Indic digits, so a digit here means an ASCII one. The two
  // rows with a blank at one end show that nothing is trimmed before the check.
  const std::pair<const char*, bool> cases[] = {
      {"07:00", true},   {"00:00", true},   {"23:59", true}, {"7:00", false},
      {"24:00", false},  {"12:60", false},  {"12:5", false}, {"12-30", false},
      {" 07:00", false}, {"07:00 ", false}, {"", false},     {"٠٧:٠٠", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(isValidTimeOfDay(text), valid) << text;
}

TEST(UserSettingsTest, ReadsTolerantlyWithDefaults) {
  struct Case {
    const char* json;
    UserSettings expected;
  };
  // Keys fall back one by one. The string "false" is not a boolean, so the flag stays true, and a
  // timezone of blanks counts as missing. The last row keeps its outer blanks: the text is tested
  // for being blank but stored untrimmed.
  const Case cases[] = {
      {R"({})", {true, "07:00", "Europe/Rome"}},
      {R"({"briefing_enabled": false, "briefing_time": "06:30", "timezone": "Europe/London"})",
       {false, "06:30", "Europe/London"}},
      {R"({"briefing_enabled": "false", "briefing_time": "7:00", "timezone": "   "})",
       {true, "07:00", "Europe/Rome"}},
      {R"({"briefing_enabled": null, "briefing_time": 700, "timezone": 1})",
       {true, "07:00", "Europe/Rome"}},
      {R"({"timezone": " America/New_York "})", {true, "07:00", " America/New_York "}},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(UserSettings::fromJson(json::parse(testCase.json)), testCase.expected)
        << testCase.json;
  }
}

TEST(UserSettingsTest, WritesAllThreeKeysAndHasItsTextForm) {
  UserSettings settings{false, "21:15", "Europe/Rome"};
  EXPECT_EQ(settings.toJson(), json::parse(R"({"briefing_enabled": false,
      "briefing_time": "21:15", "timezone": "Europe/Rome"})"));
  EXPECT_EQ(settings.toString(),
            "UserSettings(enabled: false, time: 21:15, timezone: Europe/Rome)");
}

TEST(UserTest, ReadsDefaultsAndTruncatesTheId) {
  User onlyId = User::fromJson(json::parse(R"({"id": 7})"));
  // Absent settings stay nullopt and are not filled with a default UserSettings, while a missing
  // role becomes "member".
  EXPECT_EQ(onlyId, (User{7, "", "", "member", std::nullopt}));
  // 7.9 is cut to 7, not rounded to 8, and settings that are no object do not make the read fail.
  EXPECT_EQ(User::fromJson(json::parse(R"({"id": 7.9, "settings": "x"})")).id, 7);
  User full = User::fromJson(json::parse(
      R"({"id": 3, "email": "a@b.it", "display_name": "Ada", "role": "admin",
          "settings": {"briefing_time": "08:15"}})"));
  EXPECT_EQ(full.settings, (UserSettings{true, "08:15", "Europe/Rome"}));
  EXPECT_EQ(full.toString(), "User(id: 3, email: a@b.it, role: admin)");
  EXPECT_EQ(User::fromJson(full.toJson()), full);
  // A user without settings is written without the key, so reading it back still tells "none" from
  // "defaults".
  EXPECT_FALSE(User::fromJson(json::parse(R"({"id": 1})")).toJson().contains("settings"));
}

TEST(UserTest, RefusesAMissingIdOrAWrongKind) {
  // A default covers a missing key but not a wrong kind: no role gives "member", a role of []
  // throws.
  for (const char* text : {R"({})", R"({"id": null})", R"({"id": "7"})", R"({"id": 1, "email": 5})",
                           R"({"id": 1, "role": []})"}) {
    EXPECT_THROW(User::fromJson(json::parse(text)), FormatError) << text;
  }
}

TEST(AuthSessionTest, NeedsAUserObject) {
  AuthSession session = AuthSession::fromJson(json::parse(R"({"user": {"id": 2}})"));
  EXPECT_EQ(session.user.id, 2);
  EXPECT_EQ(session.accessToken, "");
  EXPECT_EQ(session.refreshToken, "");
  EXPECT_EQ(AuthSession::fromJson(session.toJson()).user, session.user);
  for (const char* text : {R"({})", R"({"user": "x"})", R"({"user": {"email": "a"}})"}) {
    EXPECT_THROW(AuthSession::fromJson(json::parse(text)), FormatError) << text;
  }
}

TEST(AuthStatusTest, TextForms) {
  EXPECT_EQ(toString(AuthStatus::unknown), "AuthStatus.unknown");
  EXPECT_EQ(toString(AuthStatus::unauthenticated), "AuthStatus.unauthenticated");
  EXPECT_EQ(toString(AuthStatus::authenticated), "AuthStatus.authenticated");
}

}  // namespace
}  // namespace orvane
