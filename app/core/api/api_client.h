// ApiClient: the program's one client of the news service. Its httpClient, which every
// repository uses with paths relative to the service's base address, puts the access
// token on every request but the public ones; a 401 renews the tokens once (one refresh
// at a time, shared by every request that waits for it) and repeats the request once.
#pragma once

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

  // The service's base address (build setting, or ORVANE_API_BASE_URL) and the
  // standard time-outs, with the container's TokenStorage.
  explicit ApiClient(ServiceContainer& services);
  ApiClient(HttpClientConfig config, TokenStorage& tokenStorage);
  ApiClient(const ApiClient&) = delete;
  ApiClient& operator=(const ApiClient&) = delete;

  // The configuration of the service's client: `baseUrl` and the standard time-outs.
  static HttpClientConfig serviceConfig(std::string baseUrl);
  // The base address to use: `overrideUrl` (the environment's ORVANE_API_BASE_URL) when
  // it is https, or http on a loopback host (127.0.0.1, ::1, localhost); otherwise
  // `builtIn`, with a diagnostic line when an override was refused.
  static std::string resolveBaseUrl(const char* overrideUrl, const std::string& builtIn);
  // "/auth/login", "/auth/register", "/auth/refresh": sent without a token, never renewed.
  static bool isPublicPath(std::string_view path);

  HttpClient httpClient;

  // Sends `request` through httpClient; a failure of the client comes out as the
  // ApiException that fromHttpFailure makes of it.
  Task<HttpResponse> send(HttpRequest request);

 private:
  Task<void> attachToken(HttpRequest& request);
  Task<std::optional<HttpResponse>> renewAndRepeat(HttpFailure failure, HttpRequest request);
  Task<bool> _tryRefresh();
  Task<bool> _performRefresh();

  TokenStorage& tokens_;
  SingleFlight<bool> refreshInFlight;
  // Ends first on destruction: the steps drop what they were doing.
  Lifetime lifetime_;
};

}  // namespace orvane
