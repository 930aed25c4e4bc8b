/*
 * Keeps the routes in the order they were added and finds one by comparing path segments. Patterns
 * and request paths go through the same splitting, so doubled or trailing slashes make no
 * difference. A RouteMatch points into the table, so adding a route afterwards can leave its
 * pointer dangling.
 */
#include "http/router.h"

#include <glib.h>

#include <optional>

namespace orvane::service {

namespace {

bool isPlaceholder(const std::string& segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// A path segment with its percent escapes decoded; none when an escape is malformed
// or stands for a NUL.
std::optional<std::string> decodedSegment(const std::string& segment) {
  char* decoded = g_uri_unescape_string(segment.c_str(), nullptr);
  if (decoded == nullptr) return std::nullopt;
  std::string text(decoded);
  g_free(decoded);
  return text;
}

// Escapes are decoded only after the split, so an escaped slash stays inside its value:
// "/feeds/a%2Fb" against "/feeds/{id}" captures id as "a/b". `params` is written only on a full
// match.
bool matches(const Route& route, const std::vector<std::string>& segments,
             std::map<std::string, std::string>& params) {
  if (route.segments.size() != segments.size()) return false;
  std::map<std::string, std::string> captured;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const std::string& expected = route.segments[i];
    if (isPlaceholder(expected)) {
      auto value = decodedSegment(segments[i]);
      if (!value) return false;
      captured[expected.substr(1, expected.size() - 2)] = *value;
    } else if (expected != segments[i]) {
      return false;
    }
  }
  params = std::move(captured);
  return true;
}

}  // namespace

std::vector<std::string> pathSegments(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  // The <= lets the last segment end at the end of the path; with "/a/b/" the final turn starts at
  // 5, finds nothing and moves to 6.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) segments.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

void Router::add(std::string method, std::string_view pattern, Access access, Handler handler) {
  routes_.push_back(
      Route{std::move(method), pathSegments(pattern), access, std::move(handler), {}});
}

void Router::addDeferred(std::string method, std::string_view pattern, Access access,
                         DeferredHandler handler) {
  routes_.push_back(
      Route{std::move(method), pathSegments(pattern), access, {}, std::move(handler)});
}

RouteMatch Router::match(std::string_view method, std::string_view path) const {
  RouteMatch result;
  auto segments = pathSegments(path);
  for (const Route& route : routes_) {
    std::map<std::string, std::string> params;
    if (!matches(route, segments, params)) continue;
    // The first route added wins, so a literal segment must be added before a placeholder that
    // would also take it.
    if (route.method == method) {
      result.route = &route;
      result.params = std::move(params);
      result.allowedMethods.clear();
      return result;
    }
    result.allowedMethods.push_back(route.method);
  }
  // No route and no methods means an unknown path; methods without a route mean the path exists
  // under others.
  return result;
}

}  // namespace orvane::service
