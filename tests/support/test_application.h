// The program's window belongs to a GtkApplication, whose accelerators reach it. Tests
// that press shortcuts join their window to one such application of the test process.
#pragma once

#include <gtkmm/window.h>

namespace orvane::testing {

// Adds `window` to the test process's application (registered on first use, without a
// name of its own, so it claims nothing on the session bus) and installs the
// application's window actions on it, as the program does on its window.
void joinTestApplication(Gtk::Window& window);

}  // namespace orvane::testing
