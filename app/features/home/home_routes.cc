/*
 * Maps two paths to functions that build a new screen on each call; neither uses the route match,
 * and only the shell takes the services.
 */
#include "features/home/home_routes.h"

#include "features/home/home_shell.h"
#include "features/home/splash_screen.h"

namespace orvane {

void addHomeRoutes(ScreenRegistry& screens) {
  screens.add("/splash", [](ServiceContainer&, const RouteMatch&) {
    return std::make_unique<SplashScreen>();
  });
  screens.add("/home", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<HomeShell>(services);
  });
}

}  // namespace orvane
