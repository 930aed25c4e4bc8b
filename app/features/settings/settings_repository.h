// The gateway to the user's briefing settings on the service: read from "/me", changed
// with PATCH "/me/settings". Failures of the client arrive as ApiException.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/models/user.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

class SettingsRepository {
 public:
  explicit SettingsRepository(ServiceContainer& services);
  explicit SettingsRepository(ApiClient& api);

  Task<UserSettings> fetch();
  // Sends only the values given.
  Task<UserSettings> update(std::optional<bool> enabled, std::optional<std::string> time);

  // The settings of an answer: its "settings" object, or its user's; the default settings
  // when it holds neither.
  static UserSettings _parse(const nlohmann::json& body);

 private:
  ApiClient& api_;
};

}  // namespace orvane
