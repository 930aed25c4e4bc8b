/*
 * Checks the colour schemes made from the seed colour, first as numbers and then as GTK renders
 * them. The opening cases need no display: they compare the built table with a freshly generated
 * scheme and measure contrast, hue and brightness. The later ones require a display, feed the
 * generated CSS to GTK's parser and read back the backgrounds that widgets compute. Both
 * controller cases work on the default Gtk::Settings object, which outlives them, so the dark
 * preference has to be put back when a controller goes.
 */
#include "core/ui/theme.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "palette_gen/tonal_scheme.h"
#include "support/private_display.h"
#include "support/test_loop.h"
#include "support/test_session.h"

namespace orvane {
namespace {

using orvane::testing::haveDisplay;
using orvane::testing::iterateUntil;

// Hue in degrees of the HSV model, independent of the generator's colour space.
double hsvHue(std::uint32_t rgb) {
  double r = ((rgb >> 16) & 0xFF) / 255.0;
  double g = ((rgb >> 8) & 0xFF) / 255.0;
  double b = (rgb & 0xFF) / 255.0;
  double high = std::max({r, g, b});
  double delta = high - std::min({r, g, b});
  // A grey has no hue. Leaving here also keeps the divisions below from dividing by zero.
  if (delta == 0) return 0;
  // The highest channel picks the sector, counted in sixths of the circle. For 0x3F51B5 blue is
  // highest and delta is 118 of 255, so (63 - 81) / 118 + 4 gives 3.85, about 231 degrees.
  double hue = high == r   ? std::fmod((g - b) / delta, 6.0)
               : high == g ? (b - r) / delta + 2
                           : (r - g) / delta + 4;
  // fmod keeps the sign of its first argument, so a red with more blue than green is still
  // negative here. 0xFF0080 gives about -30 degrees, and adding 360 before the second fmod turns
  // that into 330.
  return std::fmod(hue * 60.0 + 360.0, 360.0);
}

// The shorter way round the circle: 350 and 10 are 340 apart directly, so the result is 20. Both
// hues must lie between 0 and 360, or the difference could pass 360 and the result turn negative.
double hueDistance(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 360.0 - d);
}

TEST(ContrastRatio, KnownPairs) {
  struct Case {
    std::uint32_t first, second;
    double ratio;
  };
  // The swapped pair shows that the order of the arguments does not matter. 21 and 1 are the two
  // ends of the scale, and the grey on white lies just above the 4.5 that text needs.
  for (const Case& c : std::vector<Case>{{0x000000, 0xFFFFFF, 21.0},
                                         {0xFFFFFF, 0x000000, 21.0},
                                         {0x3F51B5, 0x3F51B5, 1.0},
                                         {0x767676, 0xFFFFFF, 4.54}}) {
    EXPECT_NEAR(contrastRatio(c.first, c.second), c.ratio, 0.01) << std::hex << c.first;
  }
}

TEST(ColorScheme, TheBuiltTableIsTheSeedsScheme) {
  for (bool dark : {false, true}) {
    const ColorScheme built = colorScheme(dark);
    // Generating the scheme anew makes this fail, with the role's name, when the seed or the
    // generator changes and the table is not brought along.
    const ColorScheme generated = colorSchemeFromSeed(kSeedColor, dark);
    EXPECT_EQ(built.dark, dark);
    for (const ColorRole& role : kColorRoles) {
      // Each role carries a pointer to its member, so one loop reads the same role from both
      // schemes. Comparing CSS text makes a mismatch print as colours instead of decimal integers.
      EXPECT_EQ(cssColor(built.*role.field), cssColor(generated.*role.field))
          << role.fieldName << (dark ? " (dark)" : " (light)");
    }
  }
}

TEST(ColorScheme, TextRolesContrastWithTheirBackgrounds) {
  // Members are named without a scheme, so the one list serves the light and the dark variant.
  struct Pair {
    const char* name;
    std::uint32_t ColorScheme::*text;
    std::uint32_t ColorScheme::*background;
  };
  const std::vector<Pair> pairs = {
      {"onPrimary/primary", &ColorScheme::onPrimary, &ColorScheme::primary},
      {"onPrimaryContainer/primaryContainer", &ColorScheme::onPrimaryContainer,
       &ColorScheme::primaryContainer},
      {"onSecondary/secondary", &ColorScheme::onSecondary, &ColorScheme::secondary},
      {"onSecondaryContainer/secondaryContainer", &ColorScheme::onSecondaryContainer,
       &ColorScheme::secondaryContainer},
      {"onTertiary/tertiary", &ColorScheme::onTertiary, &ColorScheme::tertiary},
      {"onTertiaryContainer/tertiaryContainer", &ColorScheme::onTertiaryContainer,
       &ColorScheme::tertiaryContainer},
      {"onError/error", &ColorScheme::onError, &ColorScheme::error},
      {"onErrorContainer/errorContainer", &ColorScheme::onErrorContainer,
       &ColorScheme::errorContainer},
      {"onBackground/background", &ColorScheme::onBackground, &ColorScheme::background},
      {"onSurface/surface", &ColorScheme::onSurface, &ColorScheme::surface},
      {"onSurface/surfaceContainerLow", &ColorScheme::onSurface, &ColorScheme::surfaceContainerLow},
      {"onSurface/surfaceContainer", &ColorScheme::onSurface, &ColorScheme::surfaceContainer},
      {"onSurface/surfaceContainerHigh", &ColorScheme::onSurface,
       &ColorScheme::surfaceContainerHigh},
      {"onSurfaceVariant/surfaceVariant", &ColorScheme::onSurfaceVariant,
       &ColorScheme::surfaceVariant},
      {"onSurfaceVariant/surface", &ColorScheme::onSurfaceVariant, &ColorScheme::surface},
      {"inverseOnSurface/inverseSurface", &ColorScheme::inverseOnSurface,
       &ColorScheme::inverseSurface},
      {"primary/surface (links)", &ColorScheme::primary, &ColorScheme::surface},
      {"error/surface (error text)", &ColorScheme::error, &ColorScheme::surface},
  };
  for (bool dark : {false, true}) {
    ColorScheme scheme = colorSchemeFromSeed(kSeedColor, dark);
    for (const Pair& pair : pairs) {
      // 4.5 is the WCAG level AA minimum for text of normal size, and a ratio of exactly 4.5
      // passes.
      EXPECT_GE(contrastRatio(scheme.*pair.text, scheme.*pair.background), 4.5)
          << pair.name << (dark ? " (dark)" : " (light)");
    }
  }
}

TEST(ColorScheme, BothVariantsKeepTheSeedHueAndTheirBrightness) {
  const double seedHue = hsvHue(kSeedColor);
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    ColorScheme scheme = colorSchemeFromSeed(kSeedColor, dark);
    EXPECT_EQ(scheme.dark, dark);
    // A tolerance instead of equality, because shifting a tone's lightness in one colour model
    // moves its HSV hue a little.
    EXPECT_LT(hueDistance(hsvHue(scheme.primary), seedHue), 15.0) << cssColor(scheme.primary);
    EXPECT_LT(hueDistance(hsvHue(scheme.primaryContainer), seedHue), 15.0)
        << cssColor(scheme.primaryContainer);
    // Against black: a light surface is far from it, a dark one close.
    double surface = contrastRatio(scheme.surface, 0x000000);
    double background = contrastRatio(scheme.background, 0x000000);
    // The ratio to black is (L + 0.05) / 0.05 for a relative luminance L. Below 1.3 therefore
    // means L under 0.015, and above 18 means L over 0.85.
    if (dark) {
      EXPECT_LT(surface, 1.3);
      EXPECT_LT(background, 1.3);
    } else {
      EXPECT_GT(surface, 18.0);
      EXPECT_GT(background, 18.0);
    }
  }
}

TEST(ThemeCss, ParsesWithoutErrorsInBothVariants) {
  ORVANE_REQUIRE(haveDisplay(), "a display");
  for (bool dark : {false, true}) {
    auto provider = Gtk::CssProvider::create();
    // Errors are collected instead of stopping at the first, so a failure lists each reported
    // problem with its line.
    std::vector<std::string> problems;
    provider->signal_parsing_error().connect(
        [&problems](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& error) {
          // GTK counts the lines of a section from zero.
          problems.push_back(std::to_string(section->get_start_line() + 1) + ": " + error.what());
        });
    EXPECT_NO_THROW(provider->load_from_data(themeCss(colorSchemeFromSeed(kSeedColor, dark))));
    EXPECT_EQ(problems, std::vector<std::string>{}) << (dark ? "dark" : "light");
  }
}

// Packs the computed background as 0xRRGGBB, without its alpha, so that it compares directly with
// a scheme's field. In the middle of a transition this is an intermediate colour.
std::uint32_t backgroundOf(Gtk::Widget& widget) {
  GtkStyleContext* context = gtk_widget_get_style_context(widget.gobj());
  GdkRGBA* color = nullptr;
  // GTK returns a newly allocated GdkRGBA that belongs to the caller, hence the gdk_rgba_free
  // below. The null ends the variable argument list.
  gtk_style_context_get(context, gtk_style_context_get_state(context), "background-color", &color,
                        nullptr);
  auto channel = [](double value) {
    // Clamping keeps a channel within 0 to 255, so it cannot spill into its neighbour when
    // shifted. Rounding matters because 63 / 255.0 * 255.0 may land just under 63, which a plain
    // cast would cut to 62.
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
  };
  std::uint32_t rgb =
      (channel(color->red) << 16) | (channel(color->green) << 8) | channel(color->blue);
  gdk_rgba_free(color);
  return rgb;
}

TEST(ThemeController, ApplyChangesComputedBackgroundsAndGtkPreference) {
  ORVANE_REQUIRE(haveDisplay(), "a display");
  Gtk::Window window;
  Gtk::Box content(Gtk::ORIENTATION_VERTICAL);
  Gtk::Box card;
  Gtk::Entry entry;
  card.get_style_context()->add_class("card");
  card.set_size_request(120, 60);
  content.pack_start(card);
  content.pack_start(entry);
  window.add(content);
  window.show_all();

  struct Probe {
    const char* name;
    Gtk::Widget* widget;
    std::uint32_t ColorScheme::*role;
  };
  const std::vector<Probe> probes = {{"window", &window, &ColorScheme::background},
                                     {"card", &card, &ColorScheme::surfaceContainerLow},
                                     {"entry", &entry, &ColorScheme::surfaceContainerHigh}};

  auto settings = Gtk::Settings::get_default();
  ThemeController theme;
  // Light comes twice so that the change is tested in both directions: the last pass has to undo
  // what the dark one set.
  for (bool dark : {false, true, false}) {
    theme.apply(dark);
    EXPECT_EQ(theme.dark(), dark);
    EXPECT_EQ(settings->property_gtk_application_prefer_dark_theme().get_value(), dark);
    // The expected colours come straight from the generator, so a match covers the whole way
    // through CSS text, GTK's parser and the computed style.
    ColorScheme expected = colorSchemeFromSeed(kSeedColor, dark);
    for (const Probe& probe : probes) {
      // Colour changes are animated: wait for the end of the transition.
      EXPECT_TRUE(iterateUntil([&] { return backgroundOf(*probe.widget) == expected.*probe.role; }))
          << probe.name << (dark ? " dark: " : " light: ") << cssColor(backgroundOf(*probe.widget))
          << " instead of " << cssColor(expected.*probe.role);
    }
  }
}

TEST(ThemeController, RestoresTheDesktopPreferenceItOverrode) {
  ORVANE_REQUIRE(haveDisplay(), "a display");
  auto settings = Gtk::Settings::get_default();
  // Read before a controller exists, as the value that has to survive the override.
  bool desktop = desktopPrefersDarkTheme(settings);
  {
    ThemeController theme;
    // The opposite of the desktop's choice is a real change whichever way the desktop is set.
    theme.apply(!desktop);
    EXPECT_EQ(settings->property_gtk_application_prefer_dark_theme().get_value(), !desktop);
    // While the GTK property holds the override, the desktop's own preference must still be
    // readable.
    EXPECT_EQ(desktopPrefersDarkTheme(settings), desktop);
  }
  // The controller was destroyed at the end of the inner scope, and that is what has to restore
  // the property.
  EXPECT_EQ(settings->property_gtk_application_prefer_dark_theme().get_value(), desktop);
}

}  // namespace
}  // namespace orvane
