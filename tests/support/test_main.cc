// Shared main of every test binary. Where a display exists, the tests get an X server of
// their own (support/private_display.h), and so do the programs they start. GTK is
// initialised only then and when the binary is not just listing its tests, so listing
// works anywhere; tests that need no display still run when none can be opened.
//
// Each test binary also gets a home folder of its own (with its XDG folders), so that the
// local article store and the preferences of tests running at the same time never meet.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstring>
#include <memory>

#include "support/private_display.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  }
  testing::InitGoogleTest(&argc, argv);
  orvane::testing::TempDir home;
  g_setenv("HOME", home.path().c_str(), TRUE);
  for (const char* folder :
       {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    std::filesystem::path path = home / folder;
    std::filesystem::create_directories(path);
    g_setenv(folder, path.c_str(), TRUE);
  }
  // The update check of every home shell, here and in the programs the tests start,
  // stays on this machine: a closed loopback port unless a test names its own host.
  g_setenv("ORVANE_UPDATE_HOST", "http://127.0.0.1:9", FALSE);
  std::unique_ptr<orvane::testing::PrivateDisplay> display;
  if (!listing && orvane::testing::haveDisplay()) {
    display = std::make_unique<orvane::testing::PrivateDisplay>();
    if (!display->name().empty()) g_setenv("DISPLAY", display->name().c_str(), TRUE);
    if (gtk_init_check(nullptr, nullptr)) Gtk::Main::init_gtkmm_internals();
  }
  return RUN_ALL_TESTS();
}
