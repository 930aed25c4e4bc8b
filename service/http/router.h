// The table of API routes: method, path pattern (segments such as "{id}" capture a
// value, with its percent escapes decoded), whether the route needs an access token,
// and its handler.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "http/request.h"
#include "http/response.h"

namespace orvane::service {

enum class Access {
  open,   // no token needed (sign-in, registration, refresh, test controls)
  bearer  // "Authorization: Bearer <access token>" required
};

using Handler = std::function<Response(Request&)>;

// Hands over the answer of a request whose handler finishes later, once: a function
// that builds the answer or throws ApiError, run where refusals become envelopes.
using Finish = std::function<void(const std::function<Response()>& answer)>;
// A handler that answers through `finish`, now or from a later turn of the main loop.
using DeferredHandler = std::function<void(Request&, Finish finish)>;

struct Route {
  std::string method;
  std::vector<std::string> segments;
  Access access;
  Handler handler;           // or, when empty,
  DeferredHandler deferred;  // one that answers later
};

struct RouteMatch {
  const Route* route = nullptr;
  std::map<std::string, std::string> params;
  // When the path exists but not for this method: the methods it has.
  std::vector<std::string> allowedMethods;
};

class Router {
 public:
  void add(std::string method, std::string_view pattern, Access access, Handler handler);
  void addDeferred(std::string method, std::string_view pattern, Access access,
                   DeferredHandler handler);
  RouteMatch match(std::string_view method, std::string_view path) const;

 private:
  std::vector<Route> routes_;
};

// A route handler that calls `handler` with the services it works on.
template <typename Services>
Handler handlerFor(Services& services, Response (*handler)(Services&, const Request&)) {
  return [&services, handler](Request& request) { return handler(services, request); };
}

template <typename Services>
DeferredHandler deferredHandlerFor(Services& services,
                                   void (*handler)(Services&, const Request&, Finish)) {
  return [&services, handler](Request& request, Finish finish) {
    handler(services, request, std::move(finish));
  };
}

// The non-empty segments of a path: "/a/b/" gives {"a", "b"}.
std::vector<std::string> pathSegments(std::string_view path);

}  // namespace orvane::service
