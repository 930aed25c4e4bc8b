// The account records the service sends: the user, the user's briefing settings, and the
// session of a successful sign-in or registration.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// True for "HH:MM" with exactly two ASCII digits each, hour 0-23, minute 0-59.
bool isValidTimeOfDay(std::string_view text);

struct UserSettings {
  bool briefingEnabled = true;
  std::string briefingTime = "07:00";
  std::string timezone = "Europe/Rome";

  // Tolerant: every member that is missing, of the wrong kind or invalid gives its default.
  static UserSettings fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  std::string toString() const;

  bool operator==(const UserSettings&) const = default;
};

struct User {
  std::int64_t id = 0;
  std::string email;
  std::string displayName;
  std::string role = "member";
  std::optional<UserSettings> settings;

  // Fails with FormatError without a numeric "id" or with a member of the wrong kind.
  static User fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  std::string toString() const;

  bool operator==(const User&) const = default;
};

struct AuthSession {
  User user;
  std::string accessToken;
  std::string refreshToken;

  // Fails with FormatError when "user" is not an object or is not a valid user.
  static AuthSession fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
};

}  // namespace orvane
