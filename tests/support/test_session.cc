/*
 * Probes the environment and the session bus for what a desktop test needs; the checks build on
 * each other, so a missing bus ends as a plain false.
 */
#include "support/test_session.h"

#include <gio/gio.h>

#include <cstdlib>

namespace orvane::testing {

bool inTestSession() {
  return std::getenv("ORVANE_TEST_SESSION") != nullptr;
}

bool haveSessionBus() {
  return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
}

bool sessionBusNameHasOwner(const char* name) {
  if (!haveSessionBus()) return false;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return false;
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      nullptr);
  gboolean owned = FALSE;
  // A failed call leaves `reply` null and `owned` FALSE, so an error reads the same as a name
  // nobody owns.
  if (reply != nullptr) g_variant_get(reply, "(b)", &owned);
  return owned;
}

bool keyringRuns() {
  return sessionBusNameHasOwner("org.freedesktop.secrets");
}

}  // namespace orvane::testing
