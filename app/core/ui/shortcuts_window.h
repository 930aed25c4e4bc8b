// The shortcuts window ("shortcuts_window"): every entry of the action table with its
// keys, one group per section in the order the sections first appear in the table.
#pragma once

#include <gtkmm/window.h>

#include "core/ui/action_table.h"

namespace orvane {

inline constexpr const char* kShortcutsWindowTitle = "Scorciatoie da tastiera";

// Shows the shortcuts window over `parent`, building it when it is not open yet; it goes
// when it is closed and with its parent.
void showShortcutsWindow(Gtk::Window& parent, const ActionTable& table);

}  // namespace orvane
