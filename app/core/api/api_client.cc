#include "core/api/api_client.h"

#include "core/api/api_exception.h"

#include <glib.h>

#include <cstdlib>
#include <utility>

#include "build_config.h"
#include "core/auth/token_storage.h"
#include "core/service_container.h"
#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

constexpr const char* kComponent = "ApiClient";
constexpr const char* kRefreshPath = "/auth/refresh";

bool isLoopbackHost(const char* host) {
  std::string name = host ? host : "";
  return name == "127.0.0.1" || name == "::1" || g_ascii_strcasecmp(name.c_str(), "localhost") == 0;
}

// Why `url` cannot be the service's base address, or nothing when it can.
std::optional<std::string> refusal(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return "non è un indirizzo valido";
  std::string scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  std::optional<std::string> reason;
  if (host == nullptr || *host == '\0') {
    reason = "manca il nome del server";
  } else if (g_ascii_strcasecmp(scheme.c_str(), "https") == 0) {
    reason.reset();
  } else if (g_ascii_strcasecmp(scheme.c_str(), "http") == 0) {
    if (!isLoopbackHost(host)) reason = "http:// è ammesso solo per 127.0.0.1, ::1 e localhost";
  } else {
    reason = "serve un indirizzo https://";
  }
  g_uri_unref(uri);
  return reason;
}

}  // namespace

ApiClient::ApiClient(ServiceContainer& services)
    : ApiClient(serviceConfig(
                    resolveBaseUrl(std::getenv("ORVANE_API_BASE_URL"), buildConfig::apiBaseUrl)),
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

std::string ApiClient::resolveBaseUrl(const char* overrideUrl, const std::string& builtIn) {
  if (overrideUrl == nullptr || *overrideUrl == '\0') return builtIn;
  std::string url = overrideUrl;
  // The address is not echoed: it could carry credentials.
  if (auto reason = refusal(url)) {
    debugPrint(kComponent, "ORVANE_API_BASE_URL ignorato (" + *reason +
                               "): si usa l'indirizzo predefinito del servizio.");
    return builtIn;
  }
  while (url.ends_with('/')) url.pop_back();
  return url;
}

bool ApiClient::isPublicPath(std::string_view path) {
  return path == "/auth/login" || path == "/auth/register" || path == kRefreshPath;
}

Task<void> ApiClient::attachToken(HttpRequest& request) {
  if (isPublicPath(request.path)) co_return;
  auto alive = lifetime_.token();
  auto token = co_await tokens_.accessToken();
  if (!alive) co_return;
  if (token && !token->empty()) {
    request.headers["Authorization"] = "Bearer " + *token;
  } else {
    request.headers.erase("Authorization");
  }
}

Task<std::optional<HttpResponse>> ApiClient::renewAndRepeat(HttpFailure failure,
                                                            HttpRequest request) {
  const auto& response = failure.response();
  if (!response || response->statusCode != 401) co_return std::nullopt;
  if (isPublicPath(request.path) || request.flag(kRetriedOption)) co_return std::nullopt;

  auto alive = lifetime_.token();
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

Task<bool> ApiClient::_performRefresh() {
  auto alive = lifetime_.token();
  auto refreshToken = co_await tokens_.refreshToken();
  if (!alive || !refreshToken || refreshToken->empty()) co_return false;

  nlohmann::json body = {{"refresh_token", *refreshToken}};
  HttpResponse response;
  try {
    response = co_await httpClient.post(kRefreshPath, std::move(body));
  } catch (const HttpFailure&) {
    co_return false;
  }
  if (!alive || !response.data.is_object()) co_return false;
  auto access = response.data.find("access_token");
  auto refresh = response.data.find("refresh_token");
  if (access == response.data.end() || !access->is_string() || refresh == response.data.end() ||
      !refresh->is_string()) {
    co_return false;
  }
  std::string newAccess = access->get<std::string>();
  std::string newRefresh = refresh->get<std::string>();
  co_await tokens_.save(std::move(newAccess), std::move(newRefresh));
  co_return true;
}

Task<HttpResponse> ApiClient::send(HttpRequest request) {
  HttpResponse response;
  try {
    response = co_await httpClient.send(std::move(request));
  } catch (const HttpFailure& failure) {
    throw ApiException::fromHttpFailure(failure);
  }
  co_return response;
}

}  // namespace orvane
