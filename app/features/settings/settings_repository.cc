#include "features/settings/settings_repository.h"

#include <utility>

#include "core/api/api_client.h"
#include "core/service_container.h"

namespace orvane {

SettingsRepository::SettingsRepository(ServiceContainer& services)
    : SettingsRepository(services.get<ApiClient>()) {}

SettingsRepository::SettingsRepository(ApiClient& api) : api_(api) {}

UserSettings SettingsRepository::_parse(const nlohmann::json& body) {
  if (!body.is_object()) return {};
  if (auto settings = body.find("settings"); settings != body.end() && settings->is_object())
    return UserSettings::fromJson(*settings);
  if (auto user = body.find("user"); user != body.end() && user->is_object()) {
    if (auto settings = user->find("settings"); settings != user->end() && settings->is_object())
      return UserSettings::fromJson(*settings);
  }
  return {};
}

Task<UserSettings> SettingsRepository::fetch() {
  HttpResponse response = co_await api_.send(makeRequest("GET", "/me"));
  co_return _parse(response.data);
}

Task<UserSettings> SettingsRepository::update(std::optional<bool> enabled,
                                              std::optional<std::string> time) {
  nlohmann::json body = nlohmann::json::object();
  if (enabled) body["briefing_enabled"] = *enabled;
  if (time) body["briefing_time"] = std::move(*time);
  HttpResponse response = co_await api_.send(makeRequest("PATCH", "/me/settings", body));
  co_return _parse(response.data);
}

}  // namespace orvane
