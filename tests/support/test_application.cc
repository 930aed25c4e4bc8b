#include "support/test_application.h"

#include <gtk/gtk.h>

#include <stdexcept>

#include "core/utils/glib_text.h"

namespace orvane::testing {

namespace {

// A GtkApplication that finds no session manager on the bus falls back to the desktop
// portal's inhibit interface and starts the portal (a service of the machine, which would
// then also shadow the portal stand-in of other tests). Holding the session manager's name
// in the test session keeps it from doing so; another test process holding it does too.
void standInForTheSessionManager() {
  // Kept for the whole process: the name goes with the connection.
  static GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return;
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.gnome.SessionManager", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, nullptr);
}

GtkApplication* testApplication() {
  static GtkApplication* application = [] {
    standInForTheSessionManager();
    GtkApplication* created = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(created), nullptr, &error)) {
      throw std::runtime_error("test application not registered: " + takeErrorMessage(error));
    }
    return created;
  }();
  return application;
}

}  // namespace

void joinTestApplication(Gtk::Window& window) {
  gtk_window_set_application(window.gobj(), testApplication());
}

}  // namespace orvane::testing
