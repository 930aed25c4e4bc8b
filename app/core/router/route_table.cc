/*
 * Matches locations against route patterns and decides which paths an authentication status may
 * visit. matchPattern cuts the location at the first "?", splits path and pattern at their slashes
 * and compares them segment by segment. Decoding comes after splitting, so an escaped "%2F" inside
 * a parameter does not divide the path. The query is parsed only once the path has matched, and
 * RouteMatch then gives out the decoded values by name.
 */
#include "core/router/route_table.h"

#include <glib.h>

#include <charconv>
#include <vector>

namespace orvane {

namespace {

// Starts at 1 to step over the leading slash. "/article/12" gives "article" and "12", "/" gives
// one empty segment, and a trailing slash adds an empty one, so "/home/" does not match "/home".
// The views point into `path`.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string unescaped(std::string_view text) {
  std::string raw(text);
  // GLib returns null for a malformed escape such as "%zz"; the text is then kept as it came.
  gchar* decoded = g_uri_unescape_string(raw.c_str(), nullptr);
  if (decoded == nullptr) return raw;
  std::string result = decoded;
  g_free(decoded);
  return result;
}

// A query name or value: "+" stands for a blank, so it is read before the escapes are
// decoded, and an escaped "%2B" stays a plus sign.
std::string unescapedQueryPart(std::string_view text) {
  std::string blanks(text);
  for (char& c : blanks) {
    if (c == '+') c = ' ';
  }
  return unescaped(blanks);
}

// The first of repeated names wins because emplace does not overwrite, and pairs without a name
// are dropped. "a=1&a=2&b" gives a = "1" and b = "".
std::map<std::string, std::string> parseQuery(std::string_view query) {
  std::map<std::string, std::string> values;
  while (!query.empty()) {
    size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    size_t equals = pair.find('=');
    std::string name = unescapedQueryPart(pair.substr(0, equals));
    std::string value =
        equals == std::string_view::npos ? "" : unescapedQueryPart(pair.substr(equals + 1));
    if (!name.empty()) values.emplace(std::move(name), std::move(value));
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return values;
}

}  // namespace

std::int64_t RouteMatch::integer(const std::string& name) const {
  auto found = parameters.find(name);
  if (found == parameters.end()) return 0;
  std::int64_t value = 0;
  const std::string& text = found->second;
  // from_chars stops at the first character that does not fit, so the end is checked too: "12a"
  // gives 0, as does a number beyond 64 bits.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string RouteMatch::text(const std::string& name) const {
  auto found = parameters.find(name);
  return found == parameters.end() ? "" : found->second;
}

std::optional<std::string> RouteMatch::queryValue(const std::string& name) const {
  auto found = query.find(name);
  if (found == query.end()) return std::nullopt;
  return found->second;
}

std::optional<RouteMatch> matchPattern(std::string_view pattern, std::string_view location) {
  size_t question = location.find('?');
  std::string_view path = location.substr(0, question);
  if (path.empty() || path.front() != '/') return std::nullopt;
  auto pathSegments = segments(path);
  auto patternSegments = segments(pattern);
  if (patternSegments.size() != pathSegments.size()) return std::nullopt;
  RouteMatch match;
  for (size_t i = 0; i < patternSegments.size(); ++i) {
    std::string_view expected = patternSegments[i];
    if (!expected.empty() && expected.front() == ':') {
      // An empty segment is taken as well: "/article/" against "/article/:id" gives an empty id,
      // which integer() reads as 0.
      match.parameters[std::string(expected.substr(1))] = unescaped(pathSegments[i]);
    } else if (expected != pathSegments[i]) {
      return std::nullopt;
    }
  }
  match.pattern = pattern;
  match.path = path;
  if (question != std::string_view::npos) match.query = parseQuery(location.substr(question + 1));
  return match;
}

// Each target is itself allowed for its status, so one call settles a navigation and a redirect
// never leads to another.
std::optional<std::string> guardRedirect(AuthStatus status, std::string_view path) {
  switch (status) {
    case AuthStatus::unknown:
      if (path == "/splash") return std::nullopt;
      return "/splash";
    case AuthStatus::unauthenticated:
      if (path == "/login" || path == "/register") return std::nullopt;
      return "/login";
    case AuthStatus::authenticated:
      if (path == "/login" || path == "/register" || path == "/splash") return "/home";
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orvane
