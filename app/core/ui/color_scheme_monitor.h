// Follows the desktop's dark preference while the program runs.
//
// Sources, best first:
//  1. the XDG desktop portal on the session bus: Settings.ReadOne (or the older Read)
//     of "org.freedesktop.appearance" / "color-scheme" (1 prefers dark; 0, no
//     preference, and 2, prefers light, both mean light), then its SettingChanged signal;
//  2. when no portal answers: GSettings "org.gnome.desktop.interface" key
//     "color-scheme" ("prefer-dark"), if that schema is installed;
//  3. otherwise GTK's own settings: "gtk-application-prefer-dark-theme" as the desktop
//     gave it (see desktopPrefersDarkTheme in theme.h) or a "gtk-theme-name" ending in
//     "-dark" or ":dark".
// Every bus call is asynchronous; without a session bus the fallbacks answer. Until the
// portal has answered, prefersDark() gives the fallback's value.
#pragma once

#include <glibmm/ustring.h>
#include <sigc++/sigc++.h>

#include <chrono>
#include <memory>

#include "core/async/task.h"

namespace orvane {

namespace detail {
struct ColorSchemeState;
}  // namespace detail

class ColorSchemeMonitor {
 public:
  enum class Source { Portal, GSettings, Gtk };

  ColorSchemeMonitor();
  ~ColorSchemeMonitor();
  ColorSchemeMonitor(const ColorSchemeMonitor&) = delete;
  ColorSchemeMonitor& operator=(const ColorSchemeMonitor&) = delete;

  bool prefersDark() const;

  // Where the current value comes from.
  Source source() const;

  // True once the portal has answered, or is known not to.
  bool settled() const;

  // Emitted with the new value whenever the preference really changes.
  sigc::signal<void(bool)>& signalChanged();

  // Resumes once settled() or after `limit`, whichever comes first, with the preference
  // known then. Safe to await past the monitor's destruction (it then resumes at once).
  Task<bool> initialPreference(std::chrono::milliseconds limit);

 private:
  std::shared_ptr<detail::ColorSchemeState> state_;
};

// Whether a GTK theme name names a dark variant ("Adwaita-dark", "Adwaita:dark").
bool gtkThemeNameIsDark(const Glib::ustring& themeName);

}  // namespace orvane
