// Driving real GTK widgets in tests: find a control by its identity key (its widget
// name), click it, type into it and press keys through the window as the keyboard would,
// and keep screenshots. Waiting is iterateUntil's (support/test_loop.h), included here.
#pragma once

#include <gtkmm.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_loop.h"

namespace orvane::testing {

// The first widget named `key` below `root` (itself included), internal children too;
// null when there is none. With `visibleOnly`, hidden widgets and their children are
// skipped, and so are those their container keeps off screen (a stack's other pages).
Gtk::Widget* findByKey(Gtk::Widget& root, const std::string& key, bool visibleOnly = true);

// Every widget below `root` whose name is `key`.
std::vector<Gtk::Widget*> findAllByKey(Gtk::Widget& root, const std::string& key);

// Like findByKey, but fails the current test (and returns null) when there is none.
template <typename WidgetType = Gtk::Widget>
WidgetType* control(Gtk::Widget& root, const std::string& key) {
  return dynamic_cast<WidgetType*>(findByKey(root, key));
}

// Activates a button (or any activatable widget) as a click does.
void click(Gtk::Widget& widget);

// Moves the pointer over the middle of `widget` and clicks the first mouse button through
// the X server (XTest), which routes the click to the window under the pointer as it
// does a real one, once the widget is shown and laid out. False when it is not, or when
// the server did not take the click.
bool mouseClick(Gtk::Widget& widget);

// Sends a key press and release to `window`, which routes it like a real key: accelerators
// and mnemonics first, then the focused widget and its parents.
void pressKey(Gtk::Window& window, guint keyval, GdkModifierType modifiers = GdkModifierType(0));

// Gives `widget` the keyboard focus and types `text` into it, one key per character.
void typeText(Gtk::Window& window, Gtk::Widget& widget, const std::string& text);

// Lets the main loop handle what is pending (layout, drawing, idle work).
void settle();

// Whether `window` fits on its monitor: its size, and the least size its content asks for
// (which the window would have to grow to).
bool fitsOnMonitor(Gtk::Window& window);

// Runs the loop until `window` has drawn frames for longer than any of the theme's
// transitions take, so that a screenshot shows the colours they end in.
void waitForStillPicture(Gtk::Window& window);

// Saves `window` as a PNG under "<build>/screenshots/<name>.png" and returns the path.
std::filesystem::path saveScreenshot(Gtk::Window& window, const std::string& name);

// Installs a listener that saves a screenshot of every visible window when a test fails.
void saveScreenshotsOnFailure();

}  // namespace orvane::testing
