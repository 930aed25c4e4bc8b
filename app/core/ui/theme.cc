#include "core/ui/theme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

// --- Colour spaces -------------------------------------------------------------------

struct Linear {
  double r = 0, g = 0, b = 0;
};

double toLinear(std::uint32_t channel) {
  double c = static_cast<double>(channel) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint32_t fromLinear(double c) {
  c = std::clamp(c, 0.0, 1.0);
  double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint32_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
}

Linear linearOf(std::uint32_t rgb) {
  return {toLinear((rgb >> 16) & 0xFF), toLinear((rgb >> 8) & 0xFF), toLinear(rgb & 0xFF)};
}

std::uint32_t rgbOf(const Linear& c) {
  return (fromLinear(c.r) << 16) | (fromLinear(c.g) << 8) | fromLinear(c.b);
}

double luminance(const Linear& c) {
  return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// Tone is CIE L*, a function of relative luminance alone.
double luminanceOfTone(double tone) {
  if (tone > 8.0) return std::pow((tone + 16.0) / 116.0, 3.0);
  return tone / 903.2962962962963;
}

// Oklab (Björn Ottosson), from and to linear sRGB.
struct Oklab {
  double l = 0, a = 0, b = 0;
};

Oklab oklabOf(const Linear& c) {
  double l = std::cbrt(0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b);
  double m = std::cbrt(0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b);
  double s = std::cbrt(0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Linear linearOf(const Oklab& c) {
  double l = std::pow(c.l + 0.3963377774 * c.a + 0.2158037573 * c.b, 3.0);
  double m = std::pow(c.l - 0.1055613458 * c.a - 0.0638541728 * c.b, 3.0);
  double s = std::pow(c.l - 0.0894841775 * c.a - 1.2914855480 * c.b, 3.0);
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool inGamut(const Linear& c) {
  constexpr double kSlack = 1e-6;
  return c.r >= -kSlack && c.r <= 1 + kSlack && c.g >= -kSlack && c.g <= 1 + kSlack &&
         c.b >= -kSlack && c.b <= 1 + kSlack;
}

// --- Tonal palettes ------------------------------------------------------------------

// A hue and chroma in Oklch (hue in radians).
struct TonalPalette {
  double hue = 0;
  double chroma = 0;

  // The colour of this hue and (at most) this chroma whose CIE L* is `tone`.
  std::uint32_t tone(double tone) const {
    if (tone <= 0) return 0x000000;
    if (tone >= 100) return 0xFFFFFF;
    double target = luminanceOfTone(tone);
    double a = std::cos(hue);
    double b = std::sin(hue);
    // The Oklab lightness giving the target luminance at chroma `c`: luminance grows
    // with lightness along a line of constant hue and chroma.
    auto atChroma = [&](double c) {
      double low = 0, high = 1;
      for (int i = 0; i < 50; ++i) {
        double mid = (low + high) / 2;
        if (luminance(linearOf(Oklab{mid, c * a, c * b})) < target) {
          low = mid;
        } else {
          high = mid;
        }
      }
      return linearOf(Oklab{(low + high) / 2, c * a, c * b});
    };
    Linear best = atChroma(chroma);
    if (!inGamut(best)) {
      // The largest chroma still inside sRGB at this tone; grey always is.
      double low = 0, high = chroma;
      best = atChroma(0);
      for (int i = 0; i < 30; ++i) {
        double mid = (low + high) / 2;
        Linear candidate = atChroma(mid);
        if (inGamut(candidate)) {
          low = mid;
          best = candidate;
        } else {
          high = mid;
        }
      }
    }
    return rgbOf(best);
  }
};

struct Palettes {
  TonalPalette primary, secondary, tertiary, neutral, neutralVariant, error;
};

Palettes palettesOf(std::uint32_t seed) {
  Oklab lab = oklabOf(linearOf(seed));
  double hue = std::atan2(lab.b, lab.a);
  double chroma = std::hypot(lab.a, lab.b);
  constexpr double kDegree = std::numbers::pi / 180.0;
  // A seed without colour still gets a visible accent.
  double accent = std::max(chroma, 0.08);
  return {
      .primary = {hue, accent},
      .secondary = {hue, accent / 3.0},
      .tertiary = {hue + 60.0 * kDegree, accent / 2.0},
      .neutral = {hue, std::min(accent / 16.0, 0.012)},
      .neutralVariant = {hue, std::min(accent / 8.0, 0.024)},
      .error = {27.0 * kDegree, 0.19},
  };
}

// The four roles of an accent palette: the colour, text on it, its container and text
// on the container.
void setAccentRoles(const TonalPalette& palette, bool dark, std::uint32_t& color, std::uint32_t& on,
                    std::uint32_t& container, std::uint32_t& onContainer) {
  color = palette.tone(dark ? 80 : 40);
  on = palette.tone(dark ? 20 : 100);
  container = palette.tone(dark ? 30 : 90);
  onContainer = palette.tone(dark ? 90 : 10);
}

}  // namespace

ColorScheme colorSchemeFromSeed(std::uint32_t seedRgb, bool dark) {
  Palettes p = palettesOf(seedRgb & 0xFFFFFF);
  ColorScheme s;
  s.dark = dark;
  setAccentRoles(p.primary, dark, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
  setAccentRoles(p.secondary, dark, s.secondary, s.onSecondary, s.secondaryContainer,
                 s.onSecondaryContainer);
  setAccentRoles(p.tertiary, dark, s.tertiary, s.onTertiary, s.tertiaryContainer,
                 s.onTertiaryContainer);
  setAccentRoles(p.error, dark, s.error, s.onError, s.errorContainer, s.onErrorContainer);

  // Tones of the other roles: light variant, dark variant.
  auto pick = [dark](const TonalPalette& palette, double light, double darkTone) {
    return palette.tone(dark ? darkTone : light);
  };
  s.inversePrimary = pick(p.primary, 80, 40);
  s.background = pick(p.neutral, 98, 6);
  s.onBackground = pick(p.neutral, 10, 90);
  s.surface = pick(p.neutral, 98, 6);
  s.onSurface = pick(p.neutral, 10, 90);
  s.surfaceVariant = pick(p.neutralVariant, 90, 30);
  s.onSurfaceVariant = pick(p.neutralVariant, 30, 80);
  s.surfaceContainerLow = pick(p.neutral, 96, 10);
  s.surfaceContainer = pick(p.neutral, 94, 12);
  s.surfaceContainerHigh = pick(p.neutral, 92, 17);
  s.inverseSurface = pick(p.neutral, 20, 90);
  s.inverseOnSurface = pick(p.neutral, 95, 20);

  s.outline = pick(p.neutralVariant, 50, 60);
  s.outlineVariant = pick(p.neutralVariant, 80, 30);
  return s;
}

double contrastRatio(std::uint32_t first, std::uint32_t second) {
  double a = luminance(linearOf(first & 0xFFFFFF));
  double b = luminance(linearOf(second & 0xFFFFFF));
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string cssColor(std::uint32_t rgb) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text.data();
}

namespace {

// The rules; colours come from the @orvane_* names defined in front of them. Later rules
// of equal specificity win, so state rules follow the rules they refine.
constexpr const char* kRules = R"css(
@define-color theme_bg_color @orvane_background;
@define-color theme_fg_color @orvane_on_background;
@define-color theme_base_color @orvane_surface;
@define-color theme_text_color @orvane_on_surface;
@define-color theme_selected_bg_color @orvane_primary;
@define-color theme_selected_fg_color @orvane_on_primary;
@define-color insensitive_bg_color @orvane_surface_container;
@define-color insensitive_fg_color @orvane_on_surface_variant;
@define-color borders @orvane_outline_variant;
@define-color unfocused_borders @orvane_outline_variant;
@define-color warning_color @orvane_tertiary;
@define-color error_color @orvane_error;
@define-color success_color @orvane_primary;

window, .orvane-root, label, button, entry, textview, textview text, list, row, box, image, spinner,
separator, scrolledwindow, viewport, popover, menu, menuitem, tooltip, switch, check, radio,
progressbar, trough, progress, scale, slider, highlight {
  transition: background-color 200ms linear, color 200ms linear, border-color 200ms linear;
}

window, window.background, .background, .orvane-root {
  background-color: @orvane_background;
  color: @orvane_on_background;
}

label {
  text-shadow: none;
}

label:disabled {
  color: alpha(@orvane_on_surface, 0.38);
}

.dim-label, .secondary-text {
  opacity: 1;
  color: @orvane_on_surface_variant;
}

selection, label selection, entry selection, textview text selection,
label:selected, row:selected label {
  background-color: @orvane_primary_container;
  color: @orvane_on_primary_container;
}

*:link, button:link, button.link, label link {
  color: @orvane_primary;
}

*:visited, button:visited, label link:visited {
  color: @orvane_tertiary;
}

*:link:hover, button:link:hover {
  color: @orvane_on_primary_container;
}

/* Buttons */

button {
  background-image: none;
  background-color: @orvane_surface_container_high;
  color: @orvane_primary;
  border: 1px solid transparent;
  border-radius: 20px;
  box-shadow: none;
  text-shadow: none;
  -gtk-icon-shadow: none;
  outline-color: alpha(@orvane_primary, 0.6);
  padding: 6px 16px;
  min-height: 24px;
}

button:hover {
  background-color: mix(@orvane_surface_container_high, @orvane_primary, 0.08);
}

button:active, button:checked {
  background-color: mix(@orvane_surface_container_high, @orvane_primary, 0.12);
}

button.image-button {
  padding: 6px;
  min-width: 24px;
}

button.flat, button.link {
  background-color: transparent;
  border-color: transparent;
}

button.flat.image-button {
  color: @orvane_on_surface_variant;
}

button.flat:hover {
  background-color: alpha(@orvane_on_surface, 0.08);
}

button.flat:active, button.flat:checked {
  background-color: alpha(@orvane_on_surface, 0.12);
}

button.link, button.link:hover, button.link:active {
  padding: 0;
  min-height: 0;
  background-color: transparent;
}

button.suggested-action {
  background-color: @orvane_primary;
  color: @orvane_on_primary;
}

button.suggested-action:hover {
  background-color: mix(@orvane_primary, @orvane_on_primary, 0.08);
}

button.suggested-action:active, button.suggested-action:checked {
  background-color: mix(@orvane_primary, @orvane_on_primary, 0.12);
}

button.destructive-action {
  background-color: @orvane_error;
  color: @orvane_on_error;
}

button.destructive-action:hover {
  background-color: mix(@orvane_error, @orvane_on_error, 0.08);
}

button.destructive-action:active {
  background-color: mix(@orvane_error, @orvane_on_error, 0.12);
}

button.tonal {
  background-color: @orvane_secondary_container;
  color: @orvane_on_secondary_container;
}

button.tonal:hover {
  background-color: mix(@orvane_secondary_container, @orvane_on_secondary_container, 0.08);
}

button.tonal:active, button.tonal:checked {
  background-color: mix(@orvane_secondary_container, @orvane_on_secondary_container, 0.12);
}

button.outlined {
  background-color: transparent;
  border-color: @orvane_outline;
  color: @orvane_primary;
}

button.outlined:hover {
  background-color: alpha(@orvane_primary, 0.08);
}

button:disabled, button.flat:disabled, button.suggested-action:disabled,
button.destructive-action:disabled, button.tonal:disabled, button.outlined:disabled {
  background-color: alpha(@orvane_on_surface, 0.12);
  border-color: transparent;
  color: alpha(@orvane_on_surface, 0.38);
}

button label, button image {
  color: inherit;
}

/* Text entry */

entry {
  background-image: none;
  background-color: @orvane_surface_container_high;
  color: @orvane_on_surface;
  caret-color: @orvane_primary;
  border: 1px solid @orvane_outline;
  border-radius: 8px;
  box-shadow: none;
  padding: 6px 12px;
  min-height: 28px;
}

entry:focus {
  border-color: @orvane_primary;
  box-shadow: inset 0 0 0 1px @orvane_primary;
}

entry.error, entry.error:focus {
  border-color: @orvane_error;
  box-shadow: inset 0 0 0 1px @orvane_error;
}

entry:disabled {
  background-color: alpha(@orvane_on_surface, 0.04);
  color: alpha(@orvane_on_surface, 0.38);
  border-color: alpha(@orvane_on_surface, 0.12);
}

entry image {
  color: @orvane_on_surface_variant;
}

entry progress {
  border-color: @orvane_primary;
}

/* Text, lists, containers */

textview, textview text {
  background-color: @orvane_background;
  color: @orvane_on_background;
}

scrolledwindow, viewport, list, stack {
  background-color: transparent;
}

list {
  color: @orvane_on_surface;
}

row:hover {
  background-color: alpha(@orvane_on_surface, 0.08);
}

row:selected, row:selected:hover {
  background-color: @orvane_secondary_container;
  color: @orvane_on_secondary_container;
}

separator {
  background-color: @orvane_outline_variant;
  min-width: 1px;
  min-height: 1px;
}

spinner {
  color: @orvane_primary;
}

/* Toggles and ranges */

check:checked, radio:checked, check:indeterminate, radio:indeterminate {
  background-image: none;
  background-color: @orvane_primary;
  border-color: @orvane_primary;
  color: @orvane_on_primary;
}

switch:checked {
  background-image: none;
  background-color: @orvane_primary;
  border-color: @orvane_primary;
  color: @orvane_on_primary;
}

switch slider, switch:checked slider {
  background-image: none;
  background-color: @orvane_surface;
  border-color: @orvane_outline;
}

progressbar trough, scale trough {
  background-image: none;
  background-color: @orvane_surface_variant;
  border-color: transparent;
}

progressbar progress, scale highlight {
  background-image: none;
  background-color: @orvane_primary;
  border-color: @orvane_primary;
}

scale slider {
  background-image: none;
  background-color: @orvane_primary;
  border-color: @orvane_primary;
  box-shadow: none;
}

/* Pop-ups */

popover, popover.background, menu, .menu, .context-menu {
  background-image: none;
  background-color: @orvane_surface_container;
  color: @orvane_on_surface;
  border-color: @orvane_outline_variant;
}

menuitem:hover, modelbutton:hover {
  background-color: @orvane_secondary_container;
  color: @orvane_on_secondary_container;
}

tooltip, tooltip.background {
  background-image: none;
  background-color: @orvane_inverse_surface;
  border-color: transparent;
  box-shadow: none;
}

tooltip label {
  color: @orvane_inverse_on_surface;
}

/* The application's own parts */

.top-bar {
  background-color: @orvane_surface;
  color: @orvane_on_surface;
  border-style: none none solid none;
  border-width: 0 0 1px 0;
  border-color: @orvane_outline_variant;
  padding: 4px 8px;
  min-height: 48px;
}

.top-bar-title {
  font-size: 18px;
  font-weight: bold;
}

.navigation-rail {
  background-color: @orvane_surface_container;
  border-style: none solid none none;
  border-width: 0 1px 0 0;
  border-color: @orvane_outline_variant;
  padding: 12px 8px;
}

.bottom-bar {
  background-color: @orvane_surface_container;
  border-style: solid none none none;
  border-width: 1px 0 0 0;
  border-color: @orvane_outline_variant;
  padding: 6px 8px;
}

.navigation-item, button.navigation-item {
  background-color: transparent;
  border-color: transparent;
  color: @orvane_on_surface_variant;
  border-radius: 16px;
  padding: 4px 12px;
}

.navigation-item:hover, button.navigation-item:hover {
  background-color: alpha(@orvane_on_surface, 0.08);
}

.navigation-item:checked, .navigation-item.selected,
button.navigation-item:checked, button.navigation-item.selected {
  background-color: @orvane_secondary_container;
  color: @orvane_on_secondary_container;
}

.navigation-label {
  font-size: 12px;
  font-weight: 600;
}

.card, button.card {
  background-color: @orvane_surface_container_low;
  color: @orvane_on_surface;
  border: 1px solid @orvane_outline_variant;
  border-radius: 12px;
  padding: 12px;
}

button.card:hover {
  background-color: mix(@orvane_surface_container_low, @orvane_on_surface, 0.08);
}

button.card:active {
  background-color: mix(@orvane_surface_container_low, @orvane_on_surface, 0.12);
}

.chip, button.chip {
  background-color: transparent;
  color: @orvane_on_surface_variant;
  border: 1px solid @orvane_outline;
  border-radius: 8px;
  padding: 4px 12px;
  min-height: 20px;
}

.chip:hover, button.chip:hover {
  background-color: alpha(@orvane_on_surface, 0.08);
}

.chip:checked, .chip.selected, button.chip:checked, button.chip.selected {
  background-color: @orvane_secondary_container;
  color: @orvane_on_secondary_container;
  border-color: @orvane_secondary_container;
}

.banner {
  background-color: @orvane_surface_container_high;
  color: @orvane_on_surface;
  border-radius: 12px;
  padding: 12px 16px;
}

.banner.error {
  background-color: @orvane_error_container;
  color: @orvane_on_error_container;
}

.primary-icon, .progress-ring {
  color: @orvane_primary;
}

.splash-title {
  font-size: 28px;
  font-weight: bold;
  color: @orvane_on_background;
}

.headline {
  font-size: 24px;
  font-weight: bold;
}

.title-text {
  font-size: 18px;
  font-weight: 600;
}

.caption {
  font-size: 12px;
  color: @orvane_on_surface_variant;
}

.error-text, label.error-text {
  color: @orvane_error;
}

.banner.error .error-text {
  color: @orvane_on_error_container;
}

/* --- Shared notices (core/ui/banners, core/ui/transient_messages) ------------------- */

.banner.offline {
  background-color: @orvane_secondary_container;
  color: @orvane_on_secondary_container;
  border-radius: 0;
  padding: 8px 16px;
}

.banner.offline label, .banner.offline image {
  color: @orvane_on_secondary_container;
}

.banner.error-banner {
  border-radius: 12px;
  padding: 12px;
}

.banner.error-banner label {
  color: @orvane_on_error_container;
}

.transient-message {
  background-color: @orvane_inverse_surface;
  color: @orvane_inverse_on_surface;
  border-radius: 8px;
  padding: 14px 16px;
  margin: 0 16px 24px 16px;
  box-shadow: 0 2px 6px alpha(black, 0.3);
}

.transient-message label {
  color: @orvane_inverse_on_surface;
}

/* --- End of the shared notices ------------------------------------------------------ */

/* --- Forms (features/auth) -------------------------------------------------------------
   .form-card              the card holding a form
   .field-label            the label above a text field
   entry.password-entry    leaves room for the show/hide button laid over its end
   button.password-toggle  that button
   button.form-submit      the form's main button (with .suggested-action)
   button.form-link        a text link to another screen (with .link) */

.form-card {
  padding: 32px 28px;
}

.field-label {
  font-weight: 600;
}

entry.password-entry {
  padding-right: 42px;
}

button.password-toggle {
  padding: 4px;
  min-width: 24px;
  min-height: 24px;
  margin-right: 4px;
  border-radius: 17px;
}

button.form-submit {
  min-height: 28px;
}

button.link.form-link {
  padding: 6px 12px;
  min-height: 20px;
  border-radius: 16px;
}

button.link.form-link:hover {
  background-color: alpha(@orvane_primary, 0.08);
}

button.link.form-link:disabled {
  background-color: transparent;
  color: alpha(@orvane_on_surface, 0.38);
}

/* --- End of the forms ---------------------------------------------------------------- */

/* --- Home shell (features/home) --------------------------------------------------------
   .home-account-menu      the account menu's pop-over */

.home-account-menu modelbutton {
  padding: 8px 12px;
  min-height: 24px;
  border-radius: 8px;
}

/* --- End of the home shell ----------------------------------------------------------- */
)css";

}  // namespace

std::string themeCss(const ColorScheme& s) {
  const std::pair<const char*, std::uint32_t> roles[] = {
      {"primary", s.primary},
      {"on_primary", s.onPrimary},
      {"primary_container", s.primaryContainer},
      {"on_primary_container", s.onPrimaryContainer},
      {"inverse_primary", s.inversePrimary},
      {"secondary", s.secondary},
      {"on_secondary", s.onSecondary},
      {"secondary_container", s.secondaryContainer},
      {"on_secondary_container", s.onSecondaryContainer},
      {"tertiary", s.tertiary},
      {"on_tertiary", s.onTertiary},
      {"tertiary_container", s.tertiaryContainer},
      {"on_tertiary_container", s.onTertiaryContainer},
      {"error", s.error},
      {"on_error", s.onError},
      {"error_container", s.errorContainer},
      {"on_error_container", s.onErrorContainer},
      {"background", s.background},
      {"on_background", s.onBackground},
      {"surface", s.surface},
      {"on_surface", s.onSurface},
      {"surface_variant", s.surfaceVariant},
      {"on_surface_variant", s.onSurfaceVariant},
      {"surface_container_low", s.surfaceContainerLow},
      {"surface_container", s.surfaceContainer},
      {"surface_container_high", s.surfaceContainerHigh},
      {"inverse_surface", s.inverseSurface},
      {"inverse_on_surface", s.inverseOnSurface},
      {"outline", s.outline},
      {"outline_variant", s.outlineVariant},
  };
  std::string css = s.dark ? "/* Orvane, dark */\n" : "/* Orvane, light */\n";
  for (const auto& [name, rgb] : roles) {
    css += "@define-color orvane_";
    css += name;
    css += ' ';
    css += cssColor(rgb);
    css += ";\n";
  }
  css += kRules;
  return css;
}

namespace {

// Where ThemeController keeps the desktop's own prefer-dark value on a Gtk::Settings:
// absent before the first override, then 1 (light) or 2 (dark).
constexpr const char* kDesktopPreferDarkKey = "orvane-desktop-prefer-dark";

}  // namespace

bool desktopPrefersDarkTheme(const Glib::RefPtr<Gtk::Settings>& settings) {
  if (!settings) return false;
  gpointer saved = g_object_get_data(G_OBJECT(settings->gobj()), kDesktopPreferDarkKey);
  if (saved != nullptr) return GPOINTER_TO_INT(saved) == 2;
  return settings->property_gtk_application_prefer_dark_theme().get_value();
}

ThemeController::ThemeController(Glib::RefPtr<Gdk::Screen> screen, std::uint32_t seedRgb)
    : screen_(std::move(screen)),
      provider_(Gtk::CssProvider::create()),
      seed_(seedRgb),
      scheme_(colorSchemeFromSeed(seedRgb, false)) {
  if (screen_) {
    Gtk::StyleContext::add_provider_for_screen(screen_, provider_,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
}

ThemeController::~ThemeController() {
  if (!screen_) return;
  Gtk::StyleContext::remove_provider_for_screen(screen_, provider_);
  if (applied_) {
    if (auto settings = Gtk::Settings::get_for_screen(screen_)) {
      settings->property_gtk_application_prefer_dark_theme() = desktopPrefersDarkTheme(settings);
    }
  }
}

void ThemeController::apply(bool dark) {
  if (applied_ && dark == dark_) return;
  scheme_ = colorSchemeFromSeed(seed_, dark);
  try {
    provider_->load_from_data(themeCss(scheme_));
  } catch (const Glib::Error& error) {
    debugPrint("Orvane", "tema non caricato: " + std::string(error.what()));
  }
  dark_ = dark;
  applied_ = true;
  if (!screen_) return;
  auto settings = Gtk::Settings::get_for_screen(screen_);
  if (!settings) return;
  GObject* object = G_OBJECT(settings->gobj());
  if (g_object_get_data(object, kDesktopPreferDarkKey) == nullptr) {
    bool desktop = settings->property_gtk_application_prefer_dark_theme().get_value();
    g_object_set_data(object, kDesktopPreferDarkKey, GINT_TO_POINTER(desktop ? 2 : 1));
  }
  // Setting the property reloads GTK's own theme (some 20 ms), even to the same value.
  if (settings->property_gtk_application_prefer_dark_theme().get_value() != dark) {
    settings->property_gtk_application_prefer_dark_theme() = dark;
  }
}

}  // namespace orvane
