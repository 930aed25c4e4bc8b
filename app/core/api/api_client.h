// ApiClient: the program's one client of the news service. Every repository sends its
// requests through send(), with paths relative to the service's base address; the
// access token goes on every request but the public ones; a 401 renews the tokens once
// (one refresh at a time, shared by every request that waits for it) and repeats the
// request once. Tokens are removed only when the service refuses the refresh token.
#pragma once

#include <sigc++/sigc++.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/api/http_client.h"
#include "core/async/lifetime.h"
#include "core/async/shared_task.h"
#include "core/async/task.h"

namespace orvane {

class ServiceContainer;
class TokenStorage;

class ApiClient {
 public:
  // Set on a request once it has been repeated after a refresh; never sent.
  static constexpr const char* kRetriedOption = "orvane.retried";
  // Set on a request that carries its own "Authorization": it is sent as it is and never
  // renewed (the sign-out of a session already removed from the storage).
  static constexpr const char* kOwnTokenOption = "orvane.own_token";

  // The service's base address (build setting, or ORVANE_API_BASE_URL) and the
  // standard time-outs, with the container's TokenStorage.
  explicit ApiClient(ServiceContainer& services);
  ApiClient(HttpClientConfig config, TokenStorage& tokenStorage);
  ApiClient(const ApiClient&) = delete;
  ApiClient& operator=(const ApiClient&) = delete;

  // The configuration of the service's client: `baseUrl` and the standard time-outs.
  static HttpClientConfig serviceConfig(std::string baseUrl);
  // The base address to use: `overrideUrl` (the environment's ORVANE_API_BASE_URL) when
  // given, without trailing slashes, otherwise `builtIn`. An override that is refused
  // (see service_overrides.h) raises std::invalid_argument: it never falls back.
  static std::string resolveBaseUrl(const char* overrideUrl, const std::string& builtIn);
  // "/auth/login", "/auth/register", "/auth/refresh": sent without a token, never renewed.
  static bool isPublicPath(std::string_view path);

  const HttpClientConfig& config() const { return httpClient.config(); }

  // Sends `request`; a failure of the client comes out as the ApiException that
  // fromHttpFailure makes of it.
  Task<HttpResponse> send(HttpRequest request);
  // Like send(), but a failure comes out as the HttpFailure itself, with the error
  // answer it carries, for the caller that reads that answer before converting it.
  Task<HttpResponse> sendKeepingFailure(HttpRequest request);

  // True when `response` came from the service's own origin, the only one whose tokens
  // are taken.
  bool fromService(const HttpResponse& response) const;

  // Emitted after each answer below 500, success or refusal: the service is within reach.
  sigc::signal<void()>& signalReached() { return reached_; }

 private:
  Task<HttpResponse> exchange(HttpRequest request);
  Task<void> attachToken(HttpRequest& request);
  Task<std::optional<HttpResponse>> renewAndRepeat(HttpFailure failure, HttpRequest request);
  // True when the tokens were renewed, false when the service refused the refresh token
  // (or there is none); any other failure of the refresh call is raised.
  Task<bool> _tryRefresh();
  Task<bool> _performRefresh();

  HttpClient httpClient;
  TokenStorage& tokens_;
  SingleFlight<bool> refreshInFlight;
  sigc::signal<void()> reached_;
  // Ends first on destruction: the steps drop what they were doing.
  Lifetime lifetime_;
};

}  // namespace orvane
