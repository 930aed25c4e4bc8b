/*
 * Turns a matched route into exactly one kind of outcome: an answer sent at once, or one handed to
 * a deferred handler. Token check, handler and deferred answer all run inside guarded, so their
 * exceptions become error envelopes.
 */
#include "http/dispatcher.h"

#include "http/api_error.h"
#include "log/print_line.h"

namespace orvane::service {

namespace {

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// HTTP expects a 401 to name the scheme to authenticate with, hence the extra header.
Response errorResponse(const ApiError& error) {
  Response response = Response::json(error.status(), error.envelope());
  if (error.status() == 401) response.headers.emplace_back("WWW-Authenticate", "Bearer");
  return response;
}

// The answer that `build` gives, or the envelope of its refusal.
Response guarded(const Request& request, const std::function<Response()>& build) {
  // ApiError is itself a std::exception, so it has to be caught first. For other exceptions the
  // detail goes to the log and the client gets only a general message.
  try {
    return build();
  } catch (const ApiError& error) {
    return errorResponse(error);
  } catch (const std::exception& error) {
    logLine(component::kDispatcher,
            request.method + " " + request.path + " failed: " + error.what());
    return errorResponse(ApiError(500, "internal_error", "Errore interno del server."));
  }
}

}  // namespace

Response notFoundResponse() {
  return errorResponse(ApiError(404, "not_found", "Risorsa non trovata."));
}

void Dispatcher::dispatch(Request& request, const Send& send) const {
  RouteMatch match = router_.match(request.method, request.path);
  // No route and no allowed methods means an unknown path; allowed methods without a route mean
  // the path exists under another method.
  if (match.route == nullptr && match.allowedMethods.empty()) return send(notFoundResponse());
  if (match.route == nullptr) {
    Response response =
        errorResponse(ApiError(405, "method_not_allowed", "Metodo non consentito."));
    response.headers.emplace_back("Allow", joined(match.allowedMethods));
    return send(response);
  }
  request.params = match.params;
  const Route& route = *match.route;
  // Set once a deferred handler took the answer over; until then it is answered here.
  bool handedOver = false;
  Response now = guarded(request, [&]() {
    // The caller is set before any handler runs and before the request is copied below; a refusal
    // here skips the handler.
    if (route.access == Access::bearer) request.caller = authenticate_(request);
    if (!route.deferred) return route.handler(request);
    // The deferred answer may run after dispatch has returned, so it keeps its own copies of the
    // request and of send.
    route.deferred(request, [copy = request, send](const std::function<Response()>& answer) {
      send(guarded(copy, answer));
    });
    // Reached only if the deferred handler did not throw; when it does, its error is sent below.
    // The empty response returned next is never sent.
    handedOver = true;
    return Response{};
  });
  if (!handedOver) send(now);
}

}  // namespace orvane::service
