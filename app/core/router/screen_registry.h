// The routes: which pattern a location matches and which widget it shows. Each feature
// adds its own patterns with their screens (features/<name>/<name>_routes.h); app_screens
// gathers them. Locations that match no route show the not-found screen.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/router/route_table.h"

namespace orvane {

class ServiceContainer;

using ScreenBuilder =
    std::function<std::unique_ptr<Gtk::Widget>(ServiceContainer&, const RouteMatch&)>;

class ScreenRegistry {
 public:
  // Adding a pattern again replaces its screen.
  void add(std::string pattern, ScreenBuilder builder);

  // The route `location` selects. Of several matching patterns, the one with the fewest
  // parameters wins, so a fixed path ("/briefing/today") is never read as a parameter
  // ("/briefing/:id") whatever the order the features added them in.
  std::optional<RouteMatch> match(std::string_view location) const;

  std::unique_ptr<Gtk::Widget> build(ServiceContainer& services, std::string_view location) const;

 private:
  std::vector<std::pair<std::string, ScreenBuilder>> routes_;
};

}  // namespace orvane
