#include "core/router/router_host.h"

#include "features/home/splash_screen.h"

namespace orvane {

RouterHost::RouterHost(ServiceContainer& services) : services_(services) {
  set_name("router_host");
  showPath("/splash");
}

void RouterHost::showPath(const std::string& path) {
  path_ = path;
  auto screen = std::make_unique<SplashScreen>();
  add(*screen, path);
  screen->show();
  set_visible_child(*screen);
  if (screen_) remove(*screen_);
  screen_ = std::move(screen);
}

}  // namespace orvane
