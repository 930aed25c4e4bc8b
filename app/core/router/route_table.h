// Route patterns ("/article/:id") and the guard that keeps each authentication status to
// the screens it may see. The patterns themselves are declared by the features that own
// them (see screen_registry.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/auth_state.h"

namespace orvane {

struct RouteMatch {
  std::string pattern;  // as registered: "/article/:id"
  std::string path;     // the location without its query
  std::map<std::string, std::string> parameters;
  std::map<std::string, std::string> query;

  // A decimal integer parameter; 0 when it does not parse.
  std::int64_t integer(const std::string& name) const;
  std::string text(const std::string& name) const;
  std::optional<std::string> queryValue(const std::string& name) const;
};

// `location` read against `pattern`: segments starting with ':' take any one segment as
// a parameter; the query is parsed whatever the pattern. None when it does not match.
std::optional<RouteMatch> matchPattern(std::string_view pattern, std::string_view location);

// Where the guard sends a navigation to `path` (without query) for `status`; none when
// the navigation may stay.
std::optional<std::string> guardRedirect(AuthStatus status, std::string_view path);

}  // namespace orvane
