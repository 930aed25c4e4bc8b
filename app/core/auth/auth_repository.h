// The account calls of the service: sign-in, registration, sign-out and restoring the
// previous session from the stored refresh token.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/models/user.h"

namespace orvane {

class ApiClient;
class ServiceContainer;
class TokenStorage;

class AuthRepository {
 public:
  explicit AuthRepository(ServiceContainer& services);
  AuthRepository(ApiClient& api, TokenStorage& tokens);

  // Failures of the service arrive as ApiException.
  Task<AuthSession> login(std::string email, std::string password);
  Task<AuthSession> registerAccount(std::string displayName, std::string email,
                                    std::string inviteCode, std::string password);
  // Never fails: the service's answer does not matter, the tokens are always cleared.
  Task<void> logout();
  // The user of the stored session, or none; never fails.
  Task<std::optional<User>> restoreSession();

 private:
  Task<AuthSession> _saveSession(nlohmann::json body);

  ApiClient& api_;
  TokenStorage& tokens_;
};

}  // namespace orvane
