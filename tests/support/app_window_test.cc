/*
 * Runs one local service per suite and gives each test a new theme, container and window. SetUp()
 * puts the service's address into the environment before it builds the container, and clears the
 * faults and request counts that an earlier test may have left. The own-home variant wraps the
 * suite's set-up and tear-down, so its folder is there before the service starts and until it has
 * stopped.
 */
#include "support/app_window_test.h"

#include <glib.h>

#include "core/ui/icons.h"
#include "support/private_display.h"
#include "support/test_application.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane::testing {

void AppWindowTest::SetUpTestSuite() {
  running = std::make_unique<LocalService>();
  saveScreenshotsOnFailure();
}

void AppWindowTest::TearDownTestSuite() {
  running.reset();
}

void AppWindowTest::SetUp() {
  ORVANE_REQUIRE(haveDisplay(), "a display");
  installIcons();
  g_setenv("ORVANE_API_BASE_URL", service.baseUrl().c_str(), TRUE);
  service.clearFaults();
  service.resetRequestCounts();
  theme = std::make_unique<ThemeController>();
  theme->apply(false);
  // As main() does: the installed version, here one older than every demo release.
  services =
      std::make_unique<ServiceContainer>(ServiceContainer::Overrides{.installedVersion = "1.0.0"});
  window = std::make_unique<Gtk::Window>();
  joinTestApplication(*window);
}

void AppWindowTest::TearDown() {
  // The reverse of SetUp(): the window goes while the services and the theme still exist.
  window.reset();
  services.reset();
  theme.reset();
}

void OwnHomeAppWindowTest::SetUpTestSuite() {
  home_ = std::make_unique<TempDir>();
  g_setenv("HOME", home_->path().c_str(), TRUE);
  AppWindowTest::SetUpTestSuite();
}

void OwnHomeAppWindowTest::TearDownTestSuite() {
  AppWindowTest::TearDownTestSuite();
  home_.reset();
}

}  // namespace orvane::testing
