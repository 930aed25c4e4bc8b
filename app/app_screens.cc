#include "app_screens.h"

#include "features/auth/auth_routes.h"
#include "features/cluster/cluster_screen.h"
#include "features/home/home_shell.h"
#include "features/home/splash_screen.h"
#include "features/search/search_screen.h"
#include "features/sources/source_edit_screen.h"

namespace orvane {

ScreenRegistry appScreens() {
  ScreenRegistry screens;
  screens.add("/splash", [](ServiceContainer&, const RouteMatch&) {
    return std::make_unique<SplashScreen>();
  });
  addAuthScreens(screens);
  screens.add("/home", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<HomeShell>(services);
  });
  screens.add("/sources/:id/edit", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<SourceEditScreen>(services, match.integer("id"));
  });
  screens.add("/clusters/:id", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<ClusterScreen>(services, match.integer("id"));
  });
  screens.add("/search", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<SearchScreen>(services);
  });
  return screens;
}

}  // namespace orvane
