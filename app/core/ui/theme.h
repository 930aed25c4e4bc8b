// The application's look: the generated colour scheme (core/ui/color_scheme.h) in its
// light or dark variant, published as named colours, followed by the stylesheets of the
// application's resource: core/ui/core.css, then every feature's own
// features/<name>/<name>.css, in the order of the feature names. A feature styles itself
// by adding its sheet; no core file changes.
//
// Style classes defined by core.css (besides GTK's own nodes and states):
//   .top-bar              the bar at the top of a screen (a box standing in for a header
//                         bar); .top-bar-title is its title label
//   .navigation-rail      the vertical navigation strip of wide windows
//   .bottom-bar           the horizontal navigation strip of narrow windows
//   .navigation-item      a button in either strip; :checked (toggle buttons) or
//                         .selected marks the current destination; .navigation-label is
//                         its caption
//   .card                 a raised surface grouping one item (an article, a source)
//   .chip                 a small toggle or filter button (topics); :checked is selected
//   .banner, .banner.error  a strip with a notice; .error uses the error container
//   button.suggested-action  the filled button in primary; .destructive-action in error
//   button.tonal          filled in the secondary container; button.outlined: border only
//   button.flat           no background until hovered (icon buttons, text buttons)
//   .primary-icon         colours a symbolic icon (GtkImage) in primary
//   .splash-title         the product name on the splash screen
//   .headline, .title-text, .caption, .secondary-text  type styles
//   .error-text           text in the error colour
//   links (GtkLabel markup, GtkLinkButton) are drawn in primary
// Every role is also published as a named colour, @orvane_<role> (@orvane_primary,
// @orvane_on_surface, …), for CSS written elsewhere, and GTK's own theme_* colours are
// redefined from the scheme.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ui/color_scheme.h"

namespace orvane {

// The name that begins the diagnostic lines of the palette, the stylesheets and the
// colour scheme.
inline constexpr std::string_view kThemeComponent = "Theme";

// "#rrggbb".
std::string cssColor(std::uint32_t rgb);

// GTK 3 CSS for the whole application in `scheme`. Colour changes of the styled widgets
// animate over 200 ms, linearly.
std::string themeCss(const ColorScheme& scheme);

// GTK's "gtk-application-prefer-dark-theme" as the desktop set it: ThemeController
// overrides that setting, and remembers on the settings object what it found there
// before its first change.
bool desktopPrefersDarkTheme(const Glib::RefPtr<Gtk::Settings>& settings);

// Applies the theme to one screen through one CSS provider at application priority.
class ThemeController {
 public:
  explicit ThemeController(Glib::RefPtr<Gdk::Screen> screen = Gdk::Screen::get_default());
  ~ThemeController();
  ThemeController(const ThemeController&) = delete;
  ThemeController& operator=(const ThemeController&) = delete;

  // Loads the light or dark CSS into the provider and sets GTK's prefer-dark setting to
  // match, so widgets drawn by the GTK theme follow. Applying the current variant again
  // does nothing.
  void apply(bool dark);

  bool dark() const { return dark_; }
  bool applied() const { return applied_; }
  // The scheme last applied (the light one before the first apply).
  const ColorScheme& scheme() const { return scheme_; }

 private:
  Glib::RefPtr<Gdk::Screen> screen_;
  Glib::RefPtr<Gtk::CssProvider> provider_;
  ColorScheme scheme_;
  bool dark_ = false;
  bool applied_ = false;
};

}  // namespace orvane
