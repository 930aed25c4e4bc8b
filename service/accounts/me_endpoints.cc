/*
 * Shows the signed-in caller's account and changes its settings. Both handlers load the record
 * through caller(), by the user id in the request's session, which is why both routes ask for
 * Access::bearer. A change is made on a copy in memory and reaches the store only when no field
 * was refused.
 */
#include "accounts/me_endpoints.h"

#include "accounts/account_json.h"
#include "accounts/account_rules.h"
#include "http/api_error.h"
#include "http/field_errors.h"
#include "http/json_fields.h"

namespace orvane::service {

namespace {

UserRecord caller(AccountServices& accounts, const Request& request) {
  auto user = accounts.users.findById(request.session().userId);
  if (!user) throw ApiError(401, "invalid_token", "Sessione non valida.");
  return *user;
}

Response me(AccountServices& accounts, const Request& request) {
  return Response::json(200, {{"user", userJson(caller(accounts, request))}});
}

Response updateSettings(AccountServices& accounts, const Request& request) {
  nlohmann::json body = request.jsonObject();
  UserRecord user = caller(accounts, request);
  // A reference into user, so the edits below also appear in the "user" part of the answer.
  UserSettings& settings = user.settings;
  FieldErrors errors;
  // Without an accepted value the setting keeps what was loaded, so a body may carry just the
  // fields to change.
  if (auto enabled = flagMember(body, "briefing_enabled", errors, "Indica vero o falso")) {
    settings.briefingEnabled = *enabled;
  }
  if (auto time = acceptedTextMember(body, "briefing_time", errors,
                                     "Inserisci un orario nel formato HH:MM", isValidTimeOfDay)) {
    settings.briefingTime = *time;
  }
  if (auto zone =
          acceptedTextMember(body, "timezone", errors, "Fuso orario non valido", isKnownTimeZone)) {
    settings.timezone = *zone;
  }
  // Must come before the write: a valid time sent with an unknown zone is not saved either.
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
