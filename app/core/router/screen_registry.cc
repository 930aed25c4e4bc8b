#include "core/router/screen_registry.h"

#include "core/router/not_found_screen.h"

namespace orvane {

void ScreenRegistry::add(std::string pattern, ScreenBuilder builder) {
  builders_[std::move(pattern)] = std::move(builder);
}

std::unique_ptr<Gtk::Widget> ScreenRegistry::build(ServiceContainer& services,
                                                   const std::optional<RouteMatch>& match) const {
  if (match) {
    auto found = builders_.find(match->pattern);
    if (found != builders_.end()) return found->second(services, *match);
  }
  return std::make_unique<NotFoundScreen>(services);
}

}  // namespace orvane
