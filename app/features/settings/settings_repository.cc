/*
 * Translates between the service's JSON and UserSettings. Both requests end in _parse(), so a read
 * and a change accept the same shapes of answer.
 */
#include "features/settings/settings_repository.h"

#include <utility>

#include "core/api/api_client.h"
#include "core/models/json_read.h"
#include "core/service_container.h"

namespace orvane {

SettingsRepository::SettingsRepository(ServiceContainer& services)
    : SettingsRepository(services.get<ApiClient>()) {}

SettingsRepository::SettingsRepository(ApiClient& api) : api_(api) {}

UserSettings SettingsRepository::_parse(const nlohmann::json& body) {
  // The top-level "settings" wins; only without it is "user" searched, and an answer with neither
  // gives the defaults rather than an error.
  if (auto settings = readNested<UserSettings>(body, "settings")) return std::move(*settings);
  return readNested<UserSettings>(member(body, "user"), "settings").value_or(UserSettings{});
}

Task<UserSettings> SettingsRepository::fetch() {
  HttpResponse response = co_await api_.send(makeRequest("GET", "/me"));
  co_return _parse(response.data);
}

Task<UserSettings> SettingsRepository::update(std::optional<bool> enabled,
                                              std::optional<std::string> time) {
  // Starting from an object keeps the body `{}` rather than `null` when neither value is given.
  nlohmann::json body = nlohmann::json::object();
  if (enabled) body["briefing_enabled"] = *enabled;
  if (time) body["briefing_time"] = std::move(*time);
  HttpResponse response = co_await api_.send(makeRequest("PATCH", "/me/settings", body));
  co_return _parse(response.data);
}

}  // namespace orvane
