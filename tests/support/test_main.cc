// Shared main of every test binary. Where a display exists, the tests get an X server of
// their own (support/private_display.h), and so do the programs they start. GTK is
// initialised only then and when the binary is not just listing its tests, so listing
// works anywhere; tests that need no display still run when none can be opened.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstring>
#include <memory>

#include "support/private_display.h"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  }
  testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<orvane::testing::PrivateDisplay> display;
  if (!listing && orvane::testing::haveDisplay()) {
    display = std::make_unique<orvane::testing::PrivateDisplay>();
    if (!display->name().empty()) g_setenv("DISPLAY", display->name().c_str(), TRUE);
    if (gtk_init_check(nullptr, nullptr)) Gtk::Main::init_gtkmm_internals();
  }
  return RUN_ALL_TESTS();
}
