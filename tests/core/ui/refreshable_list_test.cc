// The refreshable list in a real window of an application: F5 refreshes the list of the
// screen that is shown, also when the list of a screen that is leaving shows for a moment.
#include "core/ui/refreshable_list.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "support/private_display.h"
#include "support/test_application.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::pressKey;

// A screen holding one refreshable list that counts its refreshes.
struct CountingScreen : Gtk::Box {
  explicit CountingScreen(const char* key)
      : list(*this, key, "refreshing", [this]() -> Task<void> { return count(this); }) {
    pack_start(list);
  }
  static Task<void> count(CountingScreen* screen) {
    ++screen->refreshes;
    co_return;
  }
  RefreshableList list;
  int refreshes = 0;
};

TEST(RefreshableList, F5RefreshesTheShownScreenWhateverALeavingScreensListDoes) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  Gtk::Window window;
  testing::joinTestApplication(window);
  Gtk::Box screens(Gtk::ORIENTATION_VERTICAL, 0);
  CountingScreen leaving("leaving_list");
  CountingScreen shown("shown_list");
  screens.pack_start(leaving);
  screens.pack_start(shown);
  window.add(screens);
  leaving.list.hide();  // still loading
  shown.hide();
  window.show();
  screens.show();
  leaving.show();
  pressKey(window, GDK_KEY_F5);
  EXPECT_EQ(leaving.refreshes, 1);

  // The new screen shows while the old one slides out; the old one's list shows late.
  shown.show_all();
  leaving.list.show();
  leaving.hide();
  pressKey(window, GDK_KEY_F5);
  EXPECT_EQ(shown.refreshes, 1);
  EXPECT_EQ(leaving.refreshes, 1);
  // Pulling past the top refreshes too.
  g_signal_emit_by_name(testing::findByKey(window, "shown_list")->gobj(), "edge-overshot",
                        GTK_POS_TOP);
  EXPECT_EQ(shown.refreshes, 2);
}

}  // namespace
}  // namespace orvane
