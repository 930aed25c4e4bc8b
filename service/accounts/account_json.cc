/*
 * Builds the JSON objects for accounts by nesting: a session holds its user, and a user holds its
 * settings.
 */
#include "accounts/account_json.h"

namespace orvane::service {

nlohmann::json settingsJson(const UserSettings& settings) {
  return {{"briefing_enabled", settings.briefingEnabled},
          {"briefing_time", settings.briefingTime},
          {"timezone", settings.timezone}};
}

nlohmann::json userJson(const UserRecord& user) {
  // Members are listed by hand because the record also carries passwordHash, which must stay out
  // of the answers.
  return {{"id", user.id},
          {"email", user.email},
          {"display_name", user.displayName},
          {"role", user.role},
          {"settings", settingsJson(user.settings)}};
}

nlohmann::json sessionJson(const UserRecord& user, const TokenPair& tokens,
                           const TokenLifetimes& lifetimes) {
  // expires_in is a plain number, so its unit is that of lifetimes.access.
  return {{"user", userJson(user)},
          {"access_token", tokens.accessToken},
          {"refresh_token", tokens.refreshToken},
          {"token_type", "Bearer"},
          {"expires_in", lifetimes.access.count()}};
}

}  // namespace orvane::service
