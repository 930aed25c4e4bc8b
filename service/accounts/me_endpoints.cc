#include "accounts/me_endpoints.h"

#include "accounts/account_json.h"
#include "accounts/account_rules.h"
#include "http/api_error.h"
#include "http/field_errors.h"

namespace orvane::service {

namespace {

UserRecord caller(AccountServices& accounts, const Request& request) {
  auto user = accounts.users.findById(request.session().userId);
  if (!user) throw ApiError(401, "invalid_token", "Sessione non valida.");
  return *user;
}

// The member when present and not null.
const nlohmann::json* member(const nlohmann::json& body, const char* key) {
  auto found = body.find(key);
  return found == body.end() || found->is_null() ? nullptr : &*found;
}

Response me(AccountServices& accounts, const Request& request) {
  return Response::json(200, {{"user", userJson(caller(accounts, request))}});
}

Response updateSettings(AccountServices& accounts, const Request& request) {
  nlohmann::json body = request.jsonObject();
  UserRecord user = caller(accounts, request);
  UserSettings& settings = user.settings;
  FieldErrors errors;
  if (const auto* enabled = member(body, "briefing_enabled")) {
    if (enabled->is_boolean()) {
      settings.briefingEnabled = enabled->get<bool>();
    } else {
      errors.add("briefing_enabled", "Indica vero o falso");
    }
  }
  if (const auto* time = member(body, "briefing_time")) {
    if (time->is_string() && isValidTimeOfDay(time->get<std::string>())) {
      settings.briefingTime = time->get<std::string>();
    } else {
      errors.add("briefing_time", "Inserisci un orario nel formato HH:MM");
    }
  }
  if (const auto* zone = member(body, "timezone")) {
    if (zone->is_string() && isKnownTimeZone(zone->get<std::string>())) {
      settings.timezone = zone->get<std::string>();
    } else {
      errors.add("timezone", "Fuso orario non valido");
    }
  }
  errors.raiseIfAny();
  accounts.users.updateSettings(user.id, settings);
  return Response::json(200, {{"settings", settingsJson(settings)}, {"user", userJson(user)}});
}

}  // namespace

void addMeEndpoints(Router& router, AccountServices& accounts) {
  router.add("GET", "/me", Access::bearer,
             [&accounts](Request& request) { return me(accounts, request); });
  router.add("PATCH", "/me/settings", Access::bearer,
             [&accounts](Request& request) { return updateSettings(accounts, request); });
}

}  // namespace orvane::service
