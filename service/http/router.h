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

struct Route {
  std::string method;
  std::vector<std::string> segments;
  Access access;
  Handler handler;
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
  RouteMatch match(std::string_view method, std::string_view path) const;

 private:
  std::vector<Route> routes_;
};

// A route handler that calls `handler` with the services it works on.
template <typename Services>
Handler handlerFor(Services& services, Response (*handler)(Services&, const Request&)) {
  return [&services, handler](Request& request) { return handler(services, request); };
}

// The non-empty segments of a path: "/a/b/" gives {"a", "b"}.
std::vector<std::string> pathSegments(std::string_view path);

}  // namespace orvane::service
