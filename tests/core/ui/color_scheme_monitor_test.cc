#include "core/ui/color_scheme_monitor.h"

#include <gio/gio.h>
#include <giomm/settings.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/fake_portal.h"
#include "support/test_loop.h"
#include "support/test_session.h"

namespace orvane {
namespace {

using orvane::testing::iterateUntil;
using orvane::testing::runTask;
using testing::FakePortal;
using testing::haveSessionBus;
using testing::kAppearance;
using testing::portalHasOwner;
using testing::roundTrip;
using namespace std::chrono_literals;

// GSettings stays in memory for this binary: nothing reaches the developer's dconf.
const bool kMemorySettings = g_setenv("GSETTINGS_BACKEND", "memory", TRUE);

class ColorSchemeMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kMemorySettings);
    ORVANE_REQUIRE(haveSessionBus(), "a private session bus");
  }
};

TEST_F(ColorSchemeMonitorTest, ReportsThePortalsInitialValue) {
  struct Case {
    std::uint32_t colorScheme;
    bool hasReadOne;
    bool dark;
  };
  for (const Case& c : std::vector<Case>{{1, true, true},
                                         {0, true, false},
                                         {2, true, false},
                                         {1, false, true},
                                         {0, false, false}}) {
    SCOPED_TRACE("color-scheme " + std::to_string(c.colorScheme) +
                 (c.hasReadOne ? ", ReadOne" : ", Read only"));
    FakePortal portal(c.colorScheme, c.hasReadOne);
    ASSERT_TRUE(portal.waitUntilOwned());
    ColorSchemeMonitor monitor;
    std::optional<bool> initial = runTask(monitor.initialPreference(60s));
    ASSERT_TRUE(initial.has_value());
    EXPECT_EQ(*initial, c.dark);
    EXPECT_EQ(monitor.prefersDark(), c.dark);
    EXPECT_TRUE(monitor.settled());
    EXPECT_EQ(monitor.source(), ColorSchemeMonitor::Source::Portal);
  }
}

TEST_F(ColorSchemeMonitorTest, FollowsPortalChangesAndIgnoresOtherSettings) {
  FakePortal portal(0, true);
  ASSERT_TRUE(portal.waitUntilOwned());
  ColorSchemeMonitor monitor;
  std::vector<bool> changes;
  monitor.signalChanged().connect([&changes](bool dark) { changes.push_back(dark); });
  ASSERT_EQ(runTask(monitor.initialPreference(60s)), std::optional<bool>(false));

  struct Step {
    std::vector<std::pair<const char*, const char*>> settings;
    std::uint32_t value;
    std::vector<bool> changes;
  };
  const std::pair<const char*, const char*> colorScheme{kAppearance, "color-scheme"};
  const std::pair<const char*, const char*> contrast{kAppearance, "contrast"};
  const std::pair<const char*, const char*> otherNamespace{"org.gnome.desktop.interface",
                                                           "color-scheme"};
  const std::vector<Step> steps = {
      {{contrast, otherNamespace}, 1, {}},
      {{colorScheme}, 1, {true}},
      {{colorScheme, contrast, otherNamespace}, 1, {true}},
      {{contrast, otherNamespace}, 2, {true}},
      {{colorScheme}, 2, {true, false}},
      {{colorScheme}, 0, {true, false}},
  };
  for (const Step& step : steps) {
    for (const auto& [nameSpace, key] : step.settings) portal.announce(nameSpace, key, step.value);
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(changes, step.changes) << "after value " << step.value;
    EXPECT_EQ(monitor.prefersDark(), !step.changes.empty() && step.changes.back());
  }
}

TEST_F(ColorSchemeMonitorTest, WithoutPortalFallsBackToGSettings) {
  ASSERT_TRUE(iterateUntil([] { return !portalHasOwner(); }));
  auto source = g_settings_schema_source_get_default();
  GSettingsSchema* schema = source != nullptr ? g_settings_schema_source_lookup(
                                                    source, "org.gnome.desktop.interface", TRUE)
                                              : nullptr;
  ORVANE_REQUIRE(schema != nullptr, "the GSettings schema org.gnome.desktop.interface");
  g_settings_schema_unref(schema);
  auto desktop = Gio::Settings::create("org.gnome.desktop.interface");

  struct Case {
    const char* colorScheme;
    bool dark;
    ColorSchemeMonitor::Source source;
  };
  for (const Case& c :
       std::vector<Case>{{"prefer-dark", true, ColorSchemeMonitor::Source::GSettings},
                         {"prefer-light", false, ColorSchemeMonitor::Source::GSettings},
                         {"default", false, ColorSchemeMonitor::Source::Gtk}}) {
    SCOPED_TRACE(c.colorScheme);
    desktop->set_string("color-scheme", c.colorScheme);
    ColorSchemeMonitor monitor;
    // A limit far beyond the wait bound: the answer must come from the portal's absence.
    std::optional<bool> initial = runTask(monitor.initialPreference(600s));
    ASSERT_TRUE(initial.has_value());
    EXPECT_EQ(*initial, c.dark);
    EXPECT_TRUE(monitor.settled());
    EXPECT_EQ(monitor.source(), c.source);
  }

  desktop->set_string("color-scheme", "default");
  ColorSchemeMonitor monitor;
  std::vector<bool> changes;
  monitor.signalChanged().connect([&changes](bool dark) { changes.push_back(dark); });
  desktop->set_string("color-scheme", "prefer-dark");
  ASSERT_TRUE(iterateUntil([&] { return changes.size() == 1; }));
  desktop->set_string("color-scheme", "default");
  ASSERT_TRUE(iterateUntil([&] { return changes.size() == 2; }));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  desktop->reset("color-scheme");
}

TEST_F(ColorSchemeMonitorTest, InitialPreferenceOutlivesTheMonitor) {
  auto monitor = std::make_unique<ColorSchemeMonitor>();
  Task<bool> waiting = monitor->initialPreference(600s);
  monitor.reset();
  // Resumes at once instead of waiting for the limit (runTask fails on a task that hangs).
  EXPECT_NO_THROW(runTask(std::move(waiting)));
}

TEST(GtkThemeName, DarkVariants) {
  struct Case {
    const char* name;
    bool dark;
  };
  for (const Case& c : std::vector<Case>{{"Adwaita", false},
                                         {"Adwaita-dark", true},
                                         {"Adwaita:dark", true},
                                         {"Arc-Dark", true},
                                         {"Darkness", false},
                                         {"", false}}) {
    EXPECT_EQ(gtkThemeNameIsDark(c.name), c.dark) << c.name;
  }
}

}  // namespace
}  // namespace orvane
