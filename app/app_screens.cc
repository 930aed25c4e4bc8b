#include "app_screens.h"

#include "features/home/splash_screen.h"

namespace orvane {

ScreenRegistry appScreens() {
  ScreenRegistry screens;
  screens.add("/splash", [](ServiceContainer&, const RouteMatch&) {
    return std::make_unique<SplashScreen>();
  });
  return screens;
}

}  // namespace orvane
