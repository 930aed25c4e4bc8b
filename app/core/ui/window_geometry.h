// The main window's size, position and maximised state, remembered between runs in the
// preferences store under one key. Restored before the window is first shown: the size
// never exceeds the work area of the monitor the window opens on, and a position that is
// on no monitor any more is ignored (the window manager places it). Written when the window
// hides and, while it lives, once the moves and resizes have paused for a second — never
// on every configure event.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane {

class PreferencesStore;

struct WindowPlacement {
  int width = 0;
  int height = 0;
  std::optional<int> x;  // both or neither
  std::optional<int> y;
  bool maximized = false;

  bool operator==(const WindowPlacement&) const = default;
};

namespace windowGeometry {

inline constexpr const char* kKey = "orvane.window_geometry";
inline constexpr int kDefaultWidth = 1280;
inline constexpr int kDefaultHeight = 720;
inline constexpr unsigned kSaveAfterMilliseconds = 1000;

std::string format(const WindowPlacement& placement);
// None for a text that is no placement with a positive size.
std::optional<WindowPlacement> parse(const std::string& text);

// Where a window opens on monitors with these work areas (the primary one first): the
// remembered placement, or the default size centred by the window manager; the position
// dropped when its top-left corner is on no work area; the size clamped to the work area
// the window opens on (the primary one without a position).
WindowPlacement place(const std::optional<WindowPlacement>& remembered,
                      const std::vector<Gdk::Rectangle>& workAreas);

}  // namespace windowGeometry

class WindowGeometry {
 public:
  // Restores the placement remembered in `preferences` on `window`, then keeps it.
  WindowGeometry(Gtk::Window& window, PreferencesStore& preferences);
  ~WindowGeometry();
  WindowGeometry(const WindowGeometry&) = delete;
  WindowGeometry& operator=(const WindowGeometry&) = delete;

 private:
  bool onConfigure(GdkEventConfigure* event);
  bool onWindowState(GdkEventWindowState* event);
  void scheduleSave();
  void save();

  Gtk::Window& window_;
  PreferencesStore& preferences_;
  WindowPlacement current_;
  std::vector<sigc::connection> connections_;
  sigc::connection pendingSave_;
};

}  // namespace orvane
