// The account records as the service writes them.
#pragma once

#include <nlohmann/json.hpp>

#include "store/session_store.h"
#include "store/user_store.h"

namespace orvane::service {

// {"briefing_enabled": bool, "briefing_time": "HH:MM", "timezone": "Europe/Rome"}
nlohmann::json settingsJson(const UserSettings& settings);

// {"id", "email", "display_name", "role", "settings": {...}}
nlohmann::json userJson(const UserRecord& user);

// {"user": {...}, "access_token", "refresh_token", "token_type": "Bearer",
//  "expires_in": <seconds the access token lives>}
nlohmann::json sessionJson(const UserRecord& user, const TokenPair& tokens,
                           const TokenLifetimes& lifetimes);

}  // namespace orvane::service
