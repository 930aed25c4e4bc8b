/*
 * Puts an object with the portal's Settings interface on the session bus and answers reads from
 * colorScheme_. The constructor registers the object before it asks for the bus name, so whoever
 * sees the name can already call the object. Ownership is reported later, through the main loop,
 * which waitUntilOwned() runs until owned_ is set. Calls reach onCall() through the main loop too,
 * so a test has to keep it running while it expects answers.
 */
#include "support/fake_portal.h"

#include "support/test_loop.h"
#include "support/test_session.h"

namespace orvane::testing {

namespace {

// GDBus checks incoming arguments against this description before it calls onCall(). ReadOne is
// declared even for a portal without it; onCall() then refuses the call.
constexpr const char* kPortalXml = R"xml(
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>)xml";

// Returns the connection shared by the whole process, with a reference that the caller releases.
GDBusConnection* sessionBus() {
  return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

}  // namespace

bool portalHasOwner() {
  return sessionBusNameHasOwner(kPortalName);
}

bool roundTrip() {
  GDBusConnection* bus = sessionBus();
  bool replied = false;
  g_dbus_connection_call(
      bus, kPortalName, kPortalPath, kSettingsInterface, "ReadOne",
      g_variant_new("(ss)", kAppearance, "color-scheme"), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // An error counts as a reply too, since only its place after the signals matters; this
        // also serves a portal without ReadOne.
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        if (reply != nullptr) g_variant_unref(reply);
        *static_cast<bool*>(data) = true;
      },
      &replied);
  bool done = iterateUntil([&replied] { return replied; });
  g_object_unref(bus);
  return done;
}

FakePortal::FakePortal(std::uint32_t colorScheme, bool hasReadOne)
    : colorScheme_(colorScheme), hasReadOne_(hasReadOne) {
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  // A connection of its own, not the shared one: the program meets the portal as another client of
  // the bus, and the destructor can close it without cutting the program off. The message bus flag
  // makes GDBus say hello to the bus, which gives the connection its unique name.
  connection_ = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPortalXml, nullptr);
  // There are no property handlers, as the interface has only methods and a signal.
  static const GDBusInterfaceVTable vtable = {&FakePortal::onCall, nullptr, nullptr, {}};
  registration_ = g_dbus_connection_register_object(connection_, kPortalPath, node->interfaces[0],
                                                    &vtable, this, nullptr, nullptr);
  // The registration keeps its own reference to the interface description.
  g_dbus_node_info_unref(node);
  owner_ = g_bus_own_name_on_connection(
      connection_, kPortalName, G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer self) {
        static_cast<FakePortal*>(self)->owned_ = true;
      },
      nullptr, this, nullptr);
}

FakePortal::~FakePortal() {
  g_bus_unown_name(owner_);
  g_dbus_connection_unregister_object(connection_, registration_);
  g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
  // Closing returns before this process has necessarily seen the name go, so this waits for it and
  // a later portal does not meet the old owner.
  iterateUntil([] { return !portalHasOwner(); });
}

bool FakePortal::waitUntilOwned() {
  return iterateUntil([this] { return owned_; });
}

void FakePortal::announce(const char* nameSpace, const char* key, std::uint32_t value) {
  if (g_strcmp0(nameSpace, kAppearance) == 0 && g_strcmp0(key, "color-scheme") == 0) {
    // Stored before the signal goes out, so a listener that reads the setting in response gets the
    // new value.
    colorScheme_ = value;
  }
  g_dbus_connection_emit_signal(
      connection_, nullptr, kPortalPath, kSettingsInterface, "SettingChanged",
      g_variant_new("(ssv)", nameSpace, key, g_variant_new_uint32(value)), nullptr);
}

void FakePortal::onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                        const gchar* method, GVariant* parameters,
                        GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<FakePortal*>(data);
  const gchar* nameSpace = nullptr;
  const gchar* key = nullptr;
  // "&s" borrows both strings from `parameters`; they must not be freed.
  g_variant_get(parameters, "(&s&s)", &nameSpace, &key);
  bool readOne = g_strcmp0(method, "ReadOne") == 0;
  if (readOne && !self->hasReadOne_) {
    // The caller gets the standard D-Bus error for a method that does not exist.
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                          "No such method");
    return;
  }
  if (g_strcmp0(nameSpace, kAppearance) != 0 || g_strcmp0(key, "color-scheme") != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                               "Requested setting not found");
    return;
  }
  GVariant* value = g_variant_new_uint32(self->colorScheme_);
  // Read wraps its value in one variant more than ReadOne: for 1, ReadOne answers (<uint32 1>) and
  // Read (<<uint32 1>>).
  if (!readOne) value = g_variant_new_variant(value);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
}

}  // namespace orvane::testing
