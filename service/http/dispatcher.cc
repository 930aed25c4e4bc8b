#include "http/dispatcher.h"

#include <cstdio>

#include "http/api_error.h"

namespace orvane::service {

namespace {

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

Response errorResponse(const ApiError& error) {
  Response response = Response::json(error.status(), error.envelope());
  if (error.status() == 401) response.headers.emplace_back("WWW-Authenticate", "Bearer");
  return response;
}

}  // namespace

Response notFoundResponse() {
  return errorResponse(ApiError(404, "not_found", "Risorsa non trovata."));
}

Response Dispatcher::dispatch(Request& request) const {
  RouteMatch match = router_.match(request.method, request.path);
  if (match.route == nullptr && match.allowedMethods.empty()) return notFoundResponse();
  if (match.route == nullptr) {
    Response response =
        errorResponse(ApiError(405, "method_not_allowed", "Metodo non consentito."));
    response.headers.emplace_back("Allow", joined(match.allowedMethods));
    return response;
  }
  request.params = match.params;
  try {
    if (match.route->access == Access::bearer) request.caller = authenticate_(request);
    return match.route->handler(request);
  } catch (const ApiError& error) {
    return errorResponse(error);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvane-service: %s %s failed: %s\n", request.method.c_str(),
                 request.path.c_str(), error.what());
    return errorResponse(ApiError(500, "internal_error", "Errore interno del server."));
  }
}

}  // namespace orvane::service
