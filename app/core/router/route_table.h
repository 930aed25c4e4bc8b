// The route table: which screen a path selects, with its parameters, and the guard that
// keeps each authentication status to the screens it may see.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/auth_state.h"

namespace orvane {

struct RouteMatch {
  std::string pattern;  // as in the table: "/article/:id"
  std::string path;     // the location without its query
  std::map<std::string, std::string> parameters;
  std::map<std::string, std::string> query;

  // A decimal integer parameter; 0 when it does not parse.
  std::int64_t integer(const std::string& name) const;
  std::string text(const std::string& name) const;
  std::optional<std::string> queryValue(const std::string& name) const;
};

// The first route of the table that matches `location`, or none.
std::optional<RouteMatch> matchRoute(std::string_view location);

// Where the guard sends a navigation to `path` (without query) for `status`; none when
// the navigation may stay.
std::optional<std::string> guardRedirect(AuthStatus status, std::string_view path);

}  // namespace orvane
