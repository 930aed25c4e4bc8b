// The mechanism of the window's keyboard actions, installed on a window from the one
// ActionTable (action_table.h), and the application-wide entries of that table:
//   win.back       Alt+Left, Ctrl+W, Escape  goes back from a pushed screen
//   win.refresh    F5, Ctrl+R                reloads what the screen shows
//   win.shortcuts  Ctrl+?, F1                shows the shortcuts window
// The accelerators are the application's (gtk_application_set_accels_for_action), so
// they work wherever the focus is. A table entry's unhandled keys (Escape for back) are
// the exception: they act only when the focused widget and its parents left them
// unhandled, so an entry or a pop-over that gives Escape its own meaning keeps it.
//
// A key may belong to an app-wide action and to a feature's: while the feature's action is
// enabled, the key is its (the reader's jump back takes Alt+Left from win.back).
//
// Every action but win.shortcuts starts disabled. The widget that performs it binds a
// handler with ActionBinding and enables it while it can act (the home shell while it is
// shown, the router host while there is a screen to go back to); a disabled action
// leaves its keys to the focused widget.
#pragma once

#include <giomm/simpleaction.h>
#include <gtkmm/window.h>

#include <string>

#include "core/ui/action_table.h"

namespace orvane {

namespace windowActions {

inline constexpr const char* kBack = "back";
inline constexpr const char* kRefresh = "refresh";
inline constexpr const char* kShortcuts = "shortcuts";

void addAppWideActions(ActionTable& table);

// Adds the table's actions to `window`'s "win" group, the accelerators to its
// application and the unhandled keys to the window; a window keeps the first table it
// was given.
void install(Gtk::Window& window, const ActionTable& table);

// The action `name` of `window`'s "win" group; null for a name that is not in the table
// or a window the table was not installed on.
Glib::RefPtr<Gio::SimpleAction> find(Gtk::Window& window, const std::string& name);

}  // namespace windowActions

// Runs a handler when a window action is activated, for as long as the binding lives,
// and decides whether the action is enabled meanwhile (it starts disabled). Of two
// bindings of one action, the later one decides.
class ActionBinding {
 public:
  using Handler = sigc::slot<void(const Glib::VariantBase&)>;

  ActionBinding() = default;
  ActionBinding(Gtk::Window& window, const std::string& name, Handler handler);
  ~ActionBinding();
  ActionBinding(const ActionBinding&) = delete;
  ActionBinding& operator=(const ActionBinding&) = delete;
  ActionBinding(ActionBinding&& other) noexcept;
  ActionBinding& operator=(ActionBinding&& other) noexcept;

  void setEnabled(bool enabled);

 private:
  void connect();
  void release();

  Glib::RefPtr<Gio::SimpleAction> action_;
  Handler handler_;
  sigc::connection activated_;
};

}  // namespace orvane
