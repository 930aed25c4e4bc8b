/*
 * Turns a colour scheme into a stylesheet and installs it for a whole screen. The scheme supplies
 * named colour definitions, and the sheets from the resource follow unchanged, so a switch between
 * light and dark reloads one provider. The controller also overrides GTK's prefer-dark setting,
 * after saving the desktop's own value on the settings object. That saved value answers later
 * questions about the desktop and is put back on destruction.
 */
#include "core/ui/theme.h"

#include <array>
#include <cstdio>

#include "core/ui/app_resources.h"
#include "core/utils/diagnostics.h"

namespace orvane {

std::string cssColor(std::uint32_t rgb) {
  // Exactly "#", six digits and the terminating zero. The mask below drops higher bits, which
  // would need more digits: 0xFF1A2B3C gives "#1a2b3c".
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text.data();
}

namespace {

// core.css, the shared article content's sheet, then each feature's own, read once from
// the resource.
const std::string& stylesheets() {
  // Built on the first call and kept for the life of the process, so later theme switches read no
  // resources.
  static const std::string sheets = [] {
    std::string text = appResourceText("core/ui/core.css") + appResourceText("content/content.css");
    for (const std::string& folder : appResourceChildren("features")) {
      // A folder "feed/" gives the name "feed" and the sheet features/feed/feed.css.
      std::string name = folder.substr(0, folder.size() - 1);  // without the "/"
      text += appResourceText("features/" + name + "/" + name + ".css");
    }
    return text;
  }();
  return sheets;
}

}  // namespace

std::string themeCss(const ColorScheme& s) {
  std::string css = s.dark ? "/* Orvane, dark */\n" : "/* Orvane, light */\n";
  for (const ColorRole& role : kColorRoles) {
    css += "@define-color orvane_";
    css += role.cssName;
    css += ' ';
    css += cssColor(s.*role.field);
    css += ";\n";
  }
  css += stylesheets();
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
  // Once the setting has been overridden it holds the app's choice, so the saved value takes
  // precedence.
  if (saved != nullptr) return GPOINTER_TO_INT(saved) == 2;
  return settings->property_gtk_application_prefer_dark_theme().get_value();
}

ThemeController::ThemeController(Glib::RefPtr<Gdk::Screen> screen)
    : screen_(std::move(screen)),
      provider_(Gtk::CssProvider::create()),
      scheme_(colorScheme(false)) {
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
  // A repeated choice costs nothing, but the first call goes through whatever dark_ holds.
  if (applied_ && dark == dark_) return;
  scheme_ = colorScheme(dark);
  try {
    provider_->load_from_data(themeCss(scheme_));
  } catch (const Glib::Error& error) {
    debugPrint(kThemeComponent, "tema non caricato: " + std::string(error.what()));
  }
  dark_ = dark;
  applied_ = true;
  if (!screen_) return;
  auto settings = Gtk::Settings::get_for_screen(screen_);
  if (!settings) return;
  GObject* object = G_OBJECT(settings->gobj());
  // Saved once and before the override: a later call would read the app's own value back as the
  // desktop's. On a dark desktop, apply(false) stores 2 and then sets false, and the destructor
  // restores true.
  if (g_object_get_data(object, kDesktopPreferDarkKey) == nullptr) {
    bool desktop = settings->property_gtk_application_prefer_dark_theme().get_value();
    // 1 and 2 rather than 0 and 1, because a stored 0 would be a null pointer, the same as no
    // value.
    g_object_set_data(object, kDesktopPreferDarkKey, GINT_TO_POINTER(desktop ? 2 : 1));
  }
  // Setting the property reloads GTK's own theme (some 20 ms), even to the same value.
  if (settings->property_gtk_application_prefer_dark_theme().get_value() != dark) {
    settings->property_gtk_application_prefer_dark_theme() = dark;
  }
}

}  // namespace orvane
