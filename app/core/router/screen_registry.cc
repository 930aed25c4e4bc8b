/*
 * Finds the screen for a location by trying every registered pattern and keeping the best match.
 * build then looks up the builder by the winning pattern, which is unambiguous because add keeps
 * each pattern once. Without a match it returns the not-found screen.
 */
#include "core/router/screen_registry.h"

#include <algorithm>

#include "core/router/not_found_screen.h"

namespace orvane {

void ScreenRegistry::add(std::string pattern, ScreenBuilder builder) {
  auto same = std::find_if(routes_.begin(), routes_.end(),
                           [&](const auto& route) { return route.first == pattern; });
  if (same != routes_.end()) {
    same->second = std::move(builder);
  } else {
    routes_.emplace_back(std::move(pattern), std::move(builder));
  }
}

std::optional<RouteMatch> ScreenRegistry::match(std::string_view location) const {
  std::optional<RouteMatch> best;
  for (const auto& route : routes_) {
    auto match = matchPattern(route.first, location);
    // Strictly fewer, so between patterns with equally many parameters the one added first stays.
    if (match && (!best || match->parameters.size() < best->parameters.size())) {
      best = std::move(match);
    }
  }
  return best;
}

std::unique_ptr<Gtk::Widget> ScreenRegistry::build(ServiceContainer& services,
                                                   std::string_view location) const {
  if (auto match = this->match(location)) {
    for (const auto& route : routes_) {
      if (route.first == match->pattern) return route.second(services, *match);
    }
  }
  return std::make_unique<NotFoundScreen>(services);
}

}  // namespace orvane
