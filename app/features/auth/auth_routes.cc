/*
 * Registers one factory for each signed-out route; each builds its screen from the service
 * container and does not use the route match.
 */
#include "features/auth/auth_routes.h"

#include "features/auth/login_screen.h"
#include "features/auth/register_screen.h"

namespace orvane {

void addAuthRoutes(ScreenRegistry& screens) {
  screens.add("/login", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<LoginScreen>(services);
  });
  screens.add("/register", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<RegisterScreen>(services);
  });
}

}  // namespace orvane
