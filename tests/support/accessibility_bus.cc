/*
 * Starts the AT-SPI launcher and polls the session bus until it tells the accessibility bus's
 * address.
 */
#include "support/accessibility_bus.h"

#include <gio/gio.h>

#include "support/test_loop.h"

namespace orvane::testing {

std::string accessibilityBusAddress() {
  g_autoptr(GDBusConnection) session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (session == nullptr) return {};
  // Without auto-start the call cannot launch the service itself: only one already running
  // answers.
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
      G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr);
  if (reply == nullptr) return {};
  const gchar* address = nullptr;
  // "&s" borrows the string from `reply`; the return copies it before `reply` is freed.
  g_variant_get(reply, "(&s)", &address);
  return address;
}

AccessibilityBus::AccessibilityBus(const std::filesystem::path& dir)
    : launcher_({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}, {}, dir) {
  using namespace std::chrono_literals;
  // Each poll stores its answer, so after 20 s without one address_ is still empty.
  iterateUntil([&] { return !(address_ = accessibilityBusAddress()).empty(); }, 20s);
}

}  // namespace orvane::testing
