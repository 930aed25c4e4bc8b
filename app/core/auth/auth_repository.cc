#include "core/auth/auth_repository.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/auth/token_storage.h"
#include "core/service_container.h"

namespace orvane {

AuthRepository::AuthRepository(ServiceContainer& services)
    : AuthRepository(services.get<ApiClient>(), services.get<TokenStorage>()) {}

AuthRepository::AuthRepository(ApiClient& api, TokenStorage& tokens) : api_(api), tokens_(tokens) {}

Task<AuthSession> AuthRepository::login(std::string email, std::string password) {
  // Bodies are built outside co_await expressions: g++ 12 rejects braced JSON there.
  nlohmann::json body = nlohmann::json::object();
  body["email"] = std::move(email);
  body["password"] = std::move(password);
  HttpResponse response = co_await api_.send(makeRequest("POST", "/auth/login", std::move(body)));
  co_return co_await _saveSession(std::move(response.data));
}

Task<AuthSession> AuthRepository::registerAccount(std::string displayName, std::string email,
                                                  std::string inviteCode, std::string password) {
  nlohmann::json body = nlohmann::json::object();
  body["invite_code"] = std::move(inviteCode);
  body["email"] = std::move(email);
  body["password"] = std::move(password);
  body["display_name"] = std::move(displayName);
  HttpResponse response =
      co_await api_.send(makeRequest("POST", "/auth/register", std::move(body)));
  co_return co_await _saveSession(std::move(response.data));
}

Task<void> AuthRepository::logout() {
  if (co_await tokens_.hasRefreshToken()) {
    nlohmann::json body = nlohmann::json::object();
    body["refresh_token"] = *co_await tokens_.refreshToken();
    try {
      co_await api_.httpClient.post("/auth/logout", std::move(body));
    } catch (...) {
      // Signing out never fails for the user.
    }
  }
  co_await tokens_.clear();
}

Task<std::optional<User>> AuthRepository::restoreSession() {
  if (!co_await tokens_.hasRefreshToken()) co_return std::nullopt;
  HttpResponse response;
  int failedStatus = -1;
  try {
    response = co_await api_.send(makeRequest("GET", "/me"));
  } catch (const ApiException& failure) {
    failedStatus = failure.statusCode();
  }
  if (failedStatus >= 0) {
    // An expired session is over; without a connection it is kept for the next start.
    if (failedStatus == 401) co_await tokens_.clear();
    co_return std::nullopt;
  }
  if (response.data.is_object()) {
    auto found = response.data.find("user");
    if (found != response.data.end() && found->is_object()) {
      try {
        co_return User::fromJson(*found);
      } catch (const std::exception&) {
        // Not a usable user: treated like an answer without one.
      }
    }
  }
  co_await tokens_.clear();
  co_return std::nullopt;
}

Task<AuthSession> AuthRepository::_saveSession(nlohmann::json body) {
  if (body.is_null()) throw ApiException::invalidResponse;
  AuthSession session = AuthSession::fromJson(body);
  co_await tokens_.save(session.accessToken, session.refreshToken);
  co_return session;
}

}  // namespace orvane
