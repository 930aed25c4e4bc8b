// Shared main of every test binary. GTK is initialised only when a display exists and
// the binary is not just listing its tests, so listing works anywhere; tests that need
// no display still run when the display cannot be opened.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  }
  testing::InitGoogleTest(&argc, argv);
  if (!listing && std::getenv("DISPLAY") != nullptr && gtk_init_check(nullptr, nullptr)) {
    Gtk::Main::init_gtkmm_internals();
  }
  return RUN_ALL_TESTS();
}
