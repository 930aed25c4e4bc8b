// The one table of the window's keyboard actions ("win" group): for each detailed action
// its keys, and how the shortcuts window names and groups it. The application-wide
// entries come from window_actions.h; every other one is added by the feature that binds
// it (features/<name>/<name>_actions.h), and app_actions.cc gathers them all.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// The groups of the shortcuts window.
namespace shortcutSections {
inline constexpr const char* kGeneral = "Generale";
inline constexpr const char* kNavigation = "Navigazione";
inline constexpr const char* kReading = "Lettura";
}  // namespace shortcutSections

struct WindowShortcut {
  // The detailed action in the "win" group: "refresh", or "section(0)" for an action with
  // an integer parameter.
  std::string action;
  // The application's accelerators, in GTK's syntax ("<Primary>r", "F5").
  std::vector<std::string> accelerators;
  std::string title;    // what it does, as the shortcuts window says it
  std::string section;  // its group in the shortcuts window
  // Keys that reach the action only when the focused widget and its parents leave them
  // unhandled, so that an entry or a pop-over giving them a meaning of its own keeps them.
  std::vector<std::string> unhandledKeys = {};
};

class ActionTable {
 public:
  void add(WindowShortcut shortcut) { shortcuts_.push_back(std::move(shortcut)); }
  const std::vector<WindowShortcut>& shortcuts() const { return shortcuts_; }

 private:
  std::vector<WindowShortcut> shortcuts_;
};

}  // namespace orvane
