// The real bundle with the accessibility bridge on, as on a desktop where a screen reader
// runs: an accessibility bus of the test session's own, the program on it, a reader's
// walk of its window finding the controls by their names, and no critical warning from
// GTK, ATK or GLib through a sign-in and every section.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "e2e/bundle_driver.h"
#include "support/accessibility_bus.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

// What a screen reader reads over AT-SPI: the names under the registry's desktop.
class Reader {
 public:
  explicit Reader(const std::string& address)
      : bus_(g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr)) {}
  ~Reader() {
    if (bus_ != nullptr) g_object_unref(bus_);
  }

  bool connected() const { return bus_ != nullptr; }

  // Every name under the desktop, down to `depth` levels.
  std::set<std::string> names(int depth = 40) const {
    std::set<std::string> found;
    walk("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", depth, found);
    return found;
  }

 private:
  GVariant* call(const std::string& owner, const std::string& path, const char* interface,
                 const char* method, GVariant* arguments, const char* reply) const {
    return g_dbus_connection_call_sync(bus_, owner.c_str(), path.c_str(), interface, method,
                                       arguments, G_VARIANT_TYPE(reply), G_DBUS_CALL_FLAGS_NONE,
                                       5000, nullptr, nullptr);
  }

  void walk(const std::string& owner, const std::string& path, int depth,
            std::set<std::string>& found) const {
    if (g_autoptr(GVariant) name =
            call(owner, path, "org.freedesktop.DBus.Properties", "Get",
                 g_variant_new("(ss)", "org.a11y.atspi.Accessible", "Name"), "(v)")) {
      g_autoptr(GVariant) value = nullptr;
      g_variant_get(name, "(v)", &value);
      if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        found.insert(g_variant_get_string(value, nullptr));
    }
    if (depth == 0) return;
    g_autoptr(GVariant) children =
        call(owner, path, "org.a11y.atspi.Accessible", "GetChildren", nullptr, "(a(so))");
    if (children == nullptr) return;
    g_autoptr(GVariantIter) each = nullptr;
    g_variant_get(children, "(a(so))", &each);
    const gchar* childOwner = nullptr;
    const gchar* childPath = nullptr;
    while (g_variant_iter_next(each, "(&s&o)", &childOwner, &childPath))
      walk(childOwner, childPath, depth - 1, found);
  }

  GDBusConnection* bus_;
};

bool hasCritical(const std::string& log) {
  for (const char* mark :
       {"Gtk-CRITICAL", "Atk-CRITICAL", "GLib-CRITICAL", "GLib-GObject-CRITICAL"})
    if (log.find(mark) != std::string::npos) return true;
  return false;
}

TEST(AccessibilityBridgeTest, AReaderFindsTheControlsByNameAndNothingIsCritical) {
  LocalService service;
  TempDir dir;
  std::filesystem::create_directory(dir / "home");
  std::filesystem::create_directory(dir / "bus");
  AccessibilityBus bus(dir / "bus");
  const std::string address = bus.address();
  ASSERT_FALSE(address.empty()) << bus.launcherErrors();

  BundleDriver orvane(dir.path(), {{"ORVANE_API_BASE_URL", service.baseUrl()},
                                   {"HOME", (dir / "home").string()},
                                   {"NO_AT_BRIDGE", "0"},
                                   {"AT_SPI_BUS_ADDRESS", address}});
  ASSERT_FALSE(orvane.window().empty()) << orvane.process().standardError();
  Reader reader(address);
  ASSERT_TRUE(reader.connected());
  // The sign-in fields by their labels, the eye button by its tooltip.
  for (const char* name : {"Email", "Password", "Mostra password"}) {
    EXPECT_TRUE(iterateUntil([&] { return reader.names().contains(name); }, 20s)) << name;
  }
  ASSERT_TRUE(orvane.signIn(service.demoEmail(), service.demoPassword()))
      << orvane.process().standardOutput();
  // The home shell's icon buttons by their tooltips.
  for (const char* name : {"Cerca", "Account"}) {
    EXPECT_TRUE(iterateUntil([&] { return reader.names().contains(name); }, 20s)) << name;
  }
  const struct {
    const char* keys;
    const char* shown;
  } visits[] = {{"ctrl+2", "home_section_topics"},  {"ctrl+3", "home_section_saved"},
                {"ctrl+4", "home_section_sources"}, {"ctrl+5", "home_section_settings"},
                {"ctrl+1", "home_section_feed"},    {"ctrl+f", "search_screen"}};
  for (const auto& visit : visits) {
    orvane.key(visit.keys);
    EXPECT_TRUE(iterateUntil([&] { return orvane.shows(visit.shown); }, 20s)) << visit.shown;
    // No icon is read by its internal name.
    for (const std::string& name : reader.names())
      EXPECT_TRUE(name.find("-symbolic") == std::string::npos && !name.starts_with("orvane-"))
          << visit.shown << ": " << name;
  }
  // And the reader, its text view with the pictures anchored in it.
  orvane.key("Escape");
  orvane.key("ctrl+1");
  ASSERT_TRUE(iterateUntil([&] { return orvane.shows("featured_article"); }, 20s));
  for (int presses = 0; presses < 40 && !orvane.focused().starts_with("article_") &&
                        orvane.focused() != "featured_article";
       ++presses) {
    const std::string before = orvane.focused();
    orvane.key("Tab");
    iterateUntil([&] { return orvane.focused() != before; }, 2s);
  }
  orvane.key("Return");
  EXPECT_TRUE(iterateUntil([&] { return orvane.shows("article_body"); }, 20s)) << orvane.focused();
  reader.names();
  EXPECT_FALSE(hasCritical(orvane.process().standardError())) << orvane.process().standardError();
}

}  // namespace
}  // namespace orvane::testing
