/*
 * Reads and writes the account records with two degrees of strictness. Settings fall back to a
 * default for each member they cannot use, so they never stop a user from being shown. A user
 * needs its id and a session needs its user, so a failure in User::fromJson also ends
 * AuthSession::fromJson.
 */
#include "core/models/user.h"

#include "core/models/json_read.h"
#include "core/models/shown_lengths.h"

namespace orvane {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// The length is tested first because the fixed positions below rely on it. "7:30" fails there,
// while "24:00" passes the digit test and fails on the hour.
bool isValidTimeOfDay(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return false;
  for (size_t i : {0, 1, 3, 4}) {
    if (!isDigit(text[i])) return false;
  }
  // "07:30" gives 0 * 10 + 7 = 7 and 3 * 10 + 0 = 30.
  int hour = (text[0] - '0') * 10 + (text[1] - '0');
  int minute = (text[3] - '0') * 10 + (text[4] - '0');
  return hour <= 23 && minute <= 59;
}

UserSettings UserSettings::fromJson(const nlohmann::json& json) {
  UserSettings settings;
  // The fresh object already holds the defaults, so each member is overwritten only by a usable
  // value.
  settings.briefingEnabled = flagOr(json, "briefing_enabled", settings.briefingEnabled);
  if (std::string time = textOr(json, "briefing_time"); isValidTimeOfDay(time)) {
    settings.briefingTime = std::move(time);
  }
  // A zone made only of blanks counts as missing; other text is taken as it stands, without a look
  // at whether such a zone exists.
  if (std::string zone = textOr(json, "timezone");
      zone.find_first_not_of(" \t\r\n\f\v") != std::string::npos) {
    settings.timezone = std::move(zone);
  }
  return settings;
}

nlohmann::json UserSettings::toJson() const {
  return {{"briefing_enabled", briefingEnabled},
          {"briefing_time", briefingTime},
          {"timezone", timezone}};
}

std::string UserSettings::toString() const {
  return std::string("UserSettings(enabled: ") + (briefingEnabled ? "true" : "false") +
         ", time: " + briefingTime + ", timezone: " + timezone + ")";
}

User User::fromJson(const nlohmann::json& json) {
  User user;
  user.id = requireInteger(json, "id");
  user.email = readString(json, "email");
  user.displayName = readShownText(json, "display_name", kMaxDisplayNameLength);
  user.role = readString(json, "role", "member");
  user.settings = readNested<UserSettings>(json, "settings");
  return user;
}

nlohmann::json User::toJson() const {
  nlohmann::json json = {
      {"id", id}, {"email", email}, {"display_name", displayName}, {"role", role}};
  // Without settings the member is left out, not written as null.
  if (settings) json["settings"] = settings->toJson();
  return json;
}

std::string User::toString() const {
  return "User(id: " + std::to_string(id) + ", email: " + email + ", role: " + role + ")";
}

AuthSession AuthSession::fromJson(const nlohmann::json& json) {
  AuthSession session;
  session.user = User::fromJson(requireObject(json, "user"));
  session.accessToken = readString(json, "access_token");
  session.refreshToken = readString(json, "refresh_token");
  return session;
}

nlohmann::json AuthSession::toJson() const {
  return {{"user", user.toJson()}, {"access_token", accessToken}, {"refresh_token", refreshToken}};
}

}  // namespace orvane
