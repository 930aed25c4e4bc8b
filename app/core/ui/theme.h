// The application's look: a tonal colour scheme generated from one seed colour, in a
// light and a dark variant, turned into GTK 3 CSS and applied to a screen.
//
// Colours are generated on tonal palettes. A palette keeps the hue and chroma of an
// Oklch colour and varies its tone, where tone is CIE L* (0 black .. 100 white): since
// relative luminance depends on tone alone, the contrast between two roles follows from
// their tones whatever the hue: every text role keeps at least 4.5:1 against the role it
// is drawn on. Chroma is reduced only as far as needed to stay inside sRGB.
//
// Style classes defined by themeCss() (besides GTK's own nodes and states):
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

namespace orvane {

// Indigo, the product colour.
inline constexpr std::uint32_t kSeedColor = 0x3F51B5;

// Colours are 0xRRGGBB.
struct ColorScheme {
  bool dark = false;

  std::uint32_t primary = 0;
  std::uint32_t onPrimary = 0;
  std::uint32_t primaryContainer = 0;
  std::uint32_t onPrimaryContainer = 0;
  std::uint32_t inversePrimary = 0;

  std::uint32_t secondary = 0;
  std::uint32_t onSecondary = 0;
  std::uint32_t secondaryContainer = 0;
  std::uint32_t onSecondaryContainer = 0;

  std::uint32_t tertiary = 0;
  std::uint32_t onTertiary = 0;
  std::uint32_t tertiaryContainer = 0;
  std::uint32_t onTertiaryContainer = 0;

  std::uint32_t error = 0;
  std::uint32_t onError = 0;
  std::uint32_t errorContainer = 0;
  std::uint32_t onErrorContainer = 0;

  std::uint32_t background = 0;
  std::uint32_t onBackground = 0;
  std::uint32_t surface = 0;
  std::uint32_t onSurface = 0;
  std::uint32_t surfaceVariant = 0;
  std::uint32_t onSurfaceVariant = 0;
  std::uint32_t surfaceContainerLow = 0;
  std::uint32_t surfaceContainer = 0;
  std::uint32_t surfaceContainerHigh = 0;
  std::uint32_t inverseSurface = 0;
  std::uint32_t inverseOnSurface = 0;

  std::uint32_t outline = 0;
  std::uint32_t outlineVariant = 0;
};

// The scheme of `seedRgb` (0xRRGGBB); `dark` gives the variant for dark brightness.
ColorScheme colorSchemeFromSeed(std::uint32_t seedRgb, bool dark);

// WCAG 2 contrast ratio of two sRGB colours (1 … 21).
double contrastRatio(std::uint32_t first, std::uint32_t second);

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
  explicit ThemeController(Glib::RefPtr<Gdk::Screen> screen = Gdk::Screen::get_default(),
                           std::uint32_t seedRgb = kSeedColor);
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
  std::uint32_t seed_;
  ColorScheme scheme_;
  bool dark_ = false;
  bool applied_ = false;
};

}  // namespace orvane
