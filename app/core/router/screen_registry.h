// Which widget each route of the table shows. Routes without a screen of their own, and
// locations that match no route, show the not-found screen.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/router/route_table.h"

namespace orvane {

class ServiceContainer;

using ScreenBuilder =
    std::function<std::unique_ptr<Gtk::Widget>(ServiceContainer&, const RouteMatch&)>;

class ScreenRegistry {
 public:
  void add(std::string pattern, ScreenBuilder builder);
  std::unique_ptr<Gtk::Widget> build(ServiceContainer& services,
                                     const std::optional<RouteMatch>& match) const;

 private:
  std::map<std::string, ScreenBuilder> builders_;
};

}  // namespace orvane
