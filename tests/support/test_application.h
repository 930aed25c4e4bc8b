// The program's window belongs to a GtkApplication, whose accelerators reach it. Tests
// that press shortcuts join their window to one such application of the test process.
#pragma once

#include <gtkmm/window.h>

#include "app_actions.h"

namespace orvane::testing {

// Adds `window` to the test process's application (registered on first use, without a
// name of its own, so it claims nothing on the session bus) and installs `actions` on
// it: the application's window actions, as the program does on its window, unless a
// test of the mechanism brings a table of its own.
void joinTestApplication(Gtk::Window& window, const ActionTable& actions = appActions());

}  // namespace orvane::testing
