// The account calls of the service: sign-in, registration, sign-out and restoring the
// previous session from the stored refresh token. The user of each session that the
// service confirms is kept in the last-user record; ending the session removes it.
#pragma once

#include <sigc++/sigc++.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/api/http_types.h"
#include "core/async/task.h"
#include "core/models/user.h"

namespace orvane {

class ApiClient;
class LastUserRecord;
class ServiceContainer;
class TokenStorage;

class AuthRepository {
 public:
  explicit AuthRepository(ServiceContainer& services);
  AuthRepository(ApiClient& api, TokenStorage& tokens, LastUserRecord& lastUser);

  // Failures of the service arrive as ApiException.
  Task<AuthSession> login(std::string email, std::string password);
  Task<AuthSession> registerAccount(std::string displayName, std::string email,
                                    std::string inviteCode, std::string password);
  // Never fails: the tokens are cleared at once; the service's sign-out then runs in the
  // background, bounded by the client's time-outs, and its outcome does not matter.
  Task<void> logout();
  // The user of the stored session, or none. A refused session (401, 403) clears the
  // tokens; a failure that keeps them (no connection, a service fault, an unreadable user)
  // is raised, ApiException when the call failed.
  Task<std::optional<User>> restoreSession();
  // The user of the last session the service confirmed, while that session is not over.
  Task<std::optional<User>> lastUser();
  // Told after each answer of the service below 500: it is within reach.
  sigc::signal<void()>& signalServiceReached();

 private:
  Task<AuthSession> _saveSession(HttpResponse response);
  // Ends the given session on the service, renewing its access token once if needed.
  static Task<void> revoke(ApiClient& api, std::string access, std::string refresh);
  static Task<void> sendLogout(ApiClient& api, std::string access, std::string refresh);

  Task<void> endSession();

  ApiClient& api_;
  TokenStorage& tokens_;
  LastUserRecord& lastUser_;
};

}  // namespace orvane
