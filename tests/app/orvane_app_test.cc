// The root follows the desktop's light or dark preference while it runs.
#include <gtest/gtest.h>

#include "core/service_container.h"
#include "orvane_app.h"
#include "support/fake_portal.h"
#include "support/test_loop.h"
#include "support/test_session.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using testing::FakePortal;
using testing::kAppearance;

TEST(OrvaneAppTest, SwitchesThemeWhenTheDesktopPreferenceChanges) {
  ORVANE_REQUIRE(testing::haveSessionBus(), "a private session bus");
  FakePortal portal(2, true);
  // The portal must own its bus name before the root asks for the preference.
  ASSERT_TRUE(portal.waitUntilOwned());

  Gtk::Window window;
  auto* root = Gtk::manage(new OrvaneApp(std::make_unique<ServiceContainer>()));
  window.add(*root);
  testing::runTask(root->applyInitialTheme(5s));
  window.show_all();
  // The theme starts light, so the first announcement below is a real change.
  EXPECT_FALSE(root->theme().dark());

  // Each value differs from the one before, so a wait cannot succeed on the previous state. The
  // portal's 1 means dark and its 2 light.
  for (bool dark : {true, false, true}) {
    portal.announce(kAppearance, "color-scheme", dark ? 1 : 2);
    EXPECT_TRUE(testing::iterateUntil([&] { return root->theme().dark() == dark; }));
    // GTK's own setting must follow too, not just the root's theme.
    EXPECT_EQ(
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value(),
        dark);
  }
  EXPECT_EQ(window.get_title(), "Orvane");
}

}  // namespace
}  // namespace orvane
