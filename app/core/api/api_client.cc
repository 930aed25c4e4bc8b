/*
 * Sends requests to the service with the stored access token and renews the session when that
 * token is turned down. Two hooks on the HTTP client do this: one adds the token before sending,
 * the other answers a 401 by refreshing and repeating the request once. Callers come in through
 * send or sendKeepingFailure, which share exchange. A lifetime token taken before a suspension
 * tells the code after it whether the client still exists.
 */
#include "core/api/api_client.h"

#include "core/api/api_exception.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "build_config.h"
#include "core/api/service_overrides.h"
#include "core/api/token_storage.h"
#include "core/models/json_read.h"
#include "core/service_container.h"

namespace orvane {

namespace {

constexpr const char* kRefreshPath = "/auth/refresh";

// The service refused the refresh token itself, as opposed to failing or being out of
// reach: the session is over.
bool refusesTheToken(const HttpFailure& failure) {
  const auto& response = failure.response();
  if (!response) return false;
  if (response->statusCode == 401 || response->statusCode == 403) return true;
  // Other statuses count by the code in the answer: a 400 with "token_revoked" is a refusal, a 503
  // without one of these codes is not.
  auto code = ApiException::fromHttpFailure(failure).code();
  return code == "invalid_refresh_token" || code == "invalid_token" || code == "token_revoked";
}

}  // namespace

ApiClient::ApiClient(ServiceContainer& services)
    : ApiClient(
          serviceConfig(resolveBaseUrl(std::getenv(kApiBaseUrlVariable), buildConfig::apiBaseUrl)),
          services.get<TokenStorage>()) {}

ApiClient::ApiClient(HttpClientConfig config, TokenStorage& tokenStorage)
    : httpClient(std::move(config)), tokens_(tokenStorage) {
  httpClient.setRequestStep([this](HttpRequest& request) { return attachToken(request); });
  httpClient.setErrorStep([this](HttpFailure failure, HttpRequest request) {
    return renewAndRepeat(std::move(failure), std::move(request));
  });
}

HttpClientConfig ApiClient::serviceConfig(std::string baseUrl) {
  HttpClientConfig config;
  config.baseUrl = std::move(baseUrl);
  return config;
}

// A null or empty override gives the built-in address unchanged. An accepted override loses its
// trailing slashes, however many, since paths such as kRefreshPath begin with one.
std::string ApiClient::resolveBaseUrl(const char* overrideUrl, const std::string& builtIn) {
  if (overrideUrl == nullptr || *overrideUrl == '\0') return builtIn;
  std::string url = overrideUrl;
  // The address is not echoed: it could carry credentials.
  if (auto reason = urlOverrideRefusal(url)) {
    throw std::invalid_argument(std::string(kApiBaseUrlVariable) + " rifiutato (" + *reason + ")");
  }
  while (url.ends_with('/')) url.pop_back();
  return url;
}

bool ApiClient::isPublicPath(std::string_view path) {
  return path == "/auth/login" || path == "/auth/register" || path == kRefreshPath;
}

Task<void> ApiClient::attachToken(HttpRequest& request) {
  if (isPublicPath(request.path) || request.flag(kOwnTokenOption)) co_return;
  auto alive = lifetime_.token();
  auto token = co_await tokens_.accessToken();
  if (!alive) co_return;
  if (token && !token->empty()) {
    request.headers["Authorization"] = "Bearer " + *token;
  } else {
    // Without a token, an Authorization header already on the request is removed rather than sent.
    request.headers.erase("Authorization");
  }
}

Task<std::optional<HttpResponse>> ApiClient::renewAndRepeat(HttpFailure failure,
                                                            HttpRequest request) {
  const auto& response = failure.response();
  if (!response || response->statusCode != 401) co_return std::nullopt;
  // The refresh request passes through this same hook, so without the path test its own 401 would
  // ask for another renewal. The retried flag, set below, limits a request to one repeat.
  if (isPublicPath(request.path) || request.flag(kRetriedOption) || request.flag(kOwnTokenOption)) {
    co_return std::nullopt;
  }

  auto alive = lifetime_.token();
  // A refresh that failed other than by refusal leaves the tokens for the next call and
  // fails this one with its own failure.
  bool renewed = co_await _tryRefresh();
  if (!alive) co_return std::nullopt;
  if (!renewed) {
    co_await tokens_.clear();
    co_return std::nullopt;
  }
  auto token = co_await tokens_.accessToken();
  if (!alive) co_return std::nullopt;
  request.options[kRetriedOption] = true;
  request.headers["Authorization"] = "Bearer " + token.value_or("");
  co_return co_await httpClient.send(std::move(request));
}

Task<bool> ApiClient::_tryRefresh() {
  co_return co_await refreshInFlight.run([this] { return _performRefresh(); });
}

// There are two kinds of failure: false, on which renewAndRepeat clears the tokens, and an
// exception, which passes through it with the tokens untouched. A missing refresh token counts as
// the first.
Task<bool> ApiClient::_performRefresh() {
  auto alive = lifetime_.token();
  auto refreshToken = co_await tokens_.refreshToken();
  if (!alive || !refreshToken || refreshToken->empty()) co_return false;

  nlohmann::json body = {{"refresh_token", *refreshToken}};
  HttpResponse response;
  try {
    response = co_await httpClient.send(makeRequest("POST", kRefreshPath, std::move(body)));
  } catch (const HttpFailure& failure) {
    if (refusesTheToken(failure)) co_return false;
    throw;
  }
  // Tested before the tokens are read, so an answer that fails it neither replaces the stored pair
  // nor ends the session.
  if (!fromService(response)) {
    throw HttpFailure(HttpFailureKind::other, "Risposta di un altro server rifiutata.");
  }
  // An answer without usable tokens ends the session like a refusal: the service may
  // already have spent the refresh token.
  if (!alive || !response.data.is_object()) co_return false;
  std::string newAccess = textOr(response.data, "access_token");
  std::string newRefresh = textOr(response.data, "refresh_token");
  // Both are needed: an answer with only a new access token is not saved and yields false.
  if (newAccess.empty() || newRefresh.empty()) co_return false;
  co_await tokens_.save(std::move(newAccess), std::move(newRefresh));
  co_return true;
}

bool ApiClient::fromService(const HttpResponse& response) const {
  return httpClient.isOwnOrigin(response.url);
}

// A failure also emits reached_ when it carries an answer below 500: a 404 counts although it is
// thrown on, while a 503 or a failure without a response does not.
Task<HttpResponse> ApiClient::exchange(HttpRequest request) {
  auto alive = lifetime_.token();
  HttpResponse response;
  try {
    response = co_await httpClient.send(std::move(request));
  } catch (const HttpFailure& failure) {
    if (alive && failure.response() && failure.response()->statusCode < 500) reached_.emit();
    throw;
  }
  if (alive) reached_.emit();
  co_return response;
}

Task<HttpResponse> ApiClient::send(HttpRequest request) {
  HttpResponse response;
  try {
    response = co_await exchange(std::move(request));
  } catch (const HttpFailure& failure) {
    throw ApiException::fromHttpFailure(failure);
  }
  co_return response;
}

// Callers get the HttpFailure itself here, where send turns it into an ApiException.
Task<HttpResponse> ApiClient::sendKeepingFailure(HttpRequest request) {
  co_return co_await exchange(std::move(request));
}

}  // namespace orvane
