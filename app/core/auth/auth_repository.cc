#include "core/auth/auth_repository.h"

#include "core/api/answer_content.h"
#include "core/api/api_client.h"
#include "core/api/token_storage.h"
#include "core/async/spawn.h"
#include "core/auth/last_user_record.h"
#include "core/models/json_read.h"
#include "core/service_container.h"

namespace orvane {

using nlohmann::json;

AuthRepository::AuthRepository(ServiceContainer& services)
    : AuthRepository(services.get<ApiClient>(), services.get<TokenStorage>(),
                     services.get<LastUserRecord>()) {}

AuthRepository::AuthRepository(ApiClient& api, TokenStorage& tokens, LastUserRecord& lastUser)
    : api_(api), tokens_(tokens), lastUser_(lastUser) {}

Task<AuthSession> AuthRepository::login(std::string email, std::string password) {
  // Bodies are built outside co_await expressions: g++ 12 rejects braced JSON there.
  nlohmann::json body = nlohmann::json::object();
  body["email"] = std::move(email);
  body["password"] = std::move(password);
  HttpResponse response = co_await api_.send(makeRequest("POST", "/auth/login", std::move(body)));
  co_return co_await _saveSession(std::move(response));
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
  co_return co_await _saveSession(std::move(response));
}

Task<void> AuthRepository::logout() {
  auto access = co_await tokens_.accessToken();
  auto refresh = co_await tokens_.refreshToken();
  co_await endSession();
  if (refresh && !refresh->empty()) spawn(revoke(api_, access.value_or(""), *refresh));
}

Task<void> AuthRepository::revoke(ApiClient& api, std::string access, std::string refresh) {
  try {
    co_await sendLogout(api, std::move(access), refresh);
    co_return;
  } catch (const ApiException& failure) {
    if (failure.statusCode() != 401) co_return;
  }
  // The access token had expired: a fresh pair, kept only for this call, signs out.
  try {
    nlohmann::json body = nlohmann::json::object();
    body["refresh_token"] = std::move(refresh);
    HttpResponse renewed = co_await api.send(makeRequest("POST", "/auth/refresh", std::move(body)));
    if (!api.fromService(renewed) || !renewed.data.is_object()) co_return;
    std::string access = textOr(renewed.data, "access_token");
    std::string renewedRefresh = textOr(renewed.data, "refresh_token");
    if (access.empty() || renewedRefresh.empty()) co_return;
    co_await sendLogout(api, std::move(access), std::move(renewedRefresh));
  } catch (const std::exception&) {
    // Signing out never fails for the user: the local session is already gone.
  }
}

Task<void> AuthRepository::sendLogout(ApiClient& api, std::string access, std::string refresh) {
  nlohmann::json body = nlohmann::json::object();
  body["refresh_token"] = std::move(refresh);
  HttpRequest request = makeRequest("POST", "/auth/logout", std::move(body));
  request.options[ApiClient::kOwnTokenOption] = true;
  if (!access.empty()) request.headers["Authorization"] = "Bearer " + access;
  co_await api.send(std::move(request));
}

Task<std::optional<User>> AuthRepository::restoreSession() {
  if (!co_await tokens_.hasRefreshToken()) {
    // The session ended elsewhere (a refused renewal): its user goes with it.
    co_await lastUser_.remove();
    co_return std::nullopt;
  }
  HttpResponse response;
  bool refused = false;
  try {
    response = co_await api_.send(makeRequest("GET", "/me"));
  } catch (const ApiException& failure) {
    // Without a connection, or with the service failing, the session is kept for the
    // next start and the caller learns why; a refused one is over.
    if (failure.statusCode() != 401 && failure.statusCode() != 403) throw;
    refused = true;
  }
  if (!refused) {
    // A user that cannot be read is the service's fault: it raises, and the tokens stay.
    auto user = readAnswer([&response] { return readNested<User>(response.data, "user"); });
    if (user) {
      co_await lastUser_.save(*user);
      co_return user;
    }
  }
  co_await endSession();
  co_return std::nullopt;
}

Task<std::optional<User>> AuthRepository::lastUser() {
  return lastUser_.load();
}

sigc::signal<void()>& AuthRepository::signalServiceReached() {
  return api_.signalReached();
}

Task<void> AuthRepository::endSession() {
  co_await lastUser_.remove();
  co_await tokens_.clear();
}

Task<AuthSession> AuthRepository::_saveSession(HttpResponse response) {
  // Tokens are taken only from the service's own origin.
  if (response.data.is_null() || !api_.fromService(response)) throw ApiException::invalidResponse;
  AuthSession session = readAnswerAs<AuthSession>(response.data);
  co_await tokens_.save(session.accessToken, session.refreshToken);
  co_await lastUser_.save(session.user);
  co_return session;
}

}  // namespace orvane
