// SecureStorage over libsecret. Items use the schema "it.orvane.orvane.Token" with one
// string attribute "key"; lookups match on the attribute alone, so that standard tools
// (secret-tool lookup key orvane.refresh_token) see the same items.
//
// Every call first asks the session bus whether a Secret Service is there (its name has
// an owner, or the bus can start one): without one the call fails at once. A call to a
// service that is there is never cut short, because it may be showing the desktop's
// unlock prompt, which waits for the user.
#include <libsecret/secret.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/platform.h"
#include "engine/plugin.h"
#include "secure_storage/secure_storage_plugin.h"

namespace {

constexpr const char* kSecretServiceName = "org.freedesktop.secrets";

const SecretSchema* tokenSchema() {
  static const SecretSchema schema = {
      "it.orvane.orvane.Token",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
  };
  return &schema;
}

std::string takeErrorText(GError* error) {
  if (error == nullptr) return {};
  std::string text = error->message != nullptr ? error->message : "errore sconosciuto";
  g_error_free(error);
  return text;
}

// One call in flight: the caller's callback, and the call to make once a Secret
// Service is known to be there.
template <typename Callback>
struct PendingCall {
  Callback done;
  std::function<void(PendingCall*)> start;
  GDBusConnection* bus = nullptr;

  ~PendingCall() {
    if (bus) g_object_unref(bus);
  }
};

// Calls the bus daemon's `method`; `answered` gets `call` back.
template <typename Callback>
void askBus(PendingCall<Callback>* call, const char* method, GVariant* parameters,
            GAsyncReadyCallback answered) {
  g_dbus_connection_call(call->bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", method, parameters, nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, answered, call);
}

// Tells the caller at once why its call cannot be made.
template <typename Callback>
void failNow(std::unique_ptr<PendingCall<Callback>> call, const std::string& why) {
  if constexpr (std::is_same_v<Callback, engine::SecureStorage::ReadDone>) {
    call->done(std::nullopt, why);
  } else {
    call->done(why);
  }
}

template <typename Callback>
void onActivatable(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingCall<Callback>> call(static_cast<PendingCall<Callback>*>(data));
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
  bool activatable = false;
  if (reply != nullptr) {
    g_autofree const gchar** names = nullptr;
    g_variant_get(reply, "(^a&s)", &names);
    for (const gchar** name = names; name != nullptr && *name != nullptr; ++name) {
      if (g_strcmp0(*name, kSecretServiceName) == 0) activatable = true;
    }
  }
  if (!activatable)
    return failNow(std::move(call), "nessun servizio portachiavi sul bus di sessione");
  auto* pending = call.release();
  pending->start(pending);
}

template <typename Callback>
void onHasOwner(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingCall<Callback>> call(static_cast<PendingCall<Callback>*>(data));
  GError* error = nullptr;
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply == nullptr) return failNow(std::move(call), takeErrorText(error));
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  auto* pending = call.release();
  if (owned) return pending->start(pending);
  askBus(pending, "ListActivatableNames", nullptr, &onActivatable<Callback>);
}

template <typename Callback>
void onBus(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingCall<Callback>> call(static_cast<PendingCall<Callback>*>(data));
  GError* error = nullptr;
  call->bus = g_bus_get_finish(result, &error);
  if (call->bus == nullptr) return failNow(std::move(call), takeErrorText(error));
  auto* pending = call.release();
  askBus(pending, "NameHasOwner", g_variant_new("(s)", kSecretServiceName), &onHasOwner<Callback>);
}

// Runs `start` once a Secret Service is there; otherwise `done` learns why not.
template <typename Callback>
void whenServiceIsThere(Callback done, std::function<void(PendingCall<Callback>*)> start) {
  auto* call = new PendingCall<Callback>{std::move(done), std::move(start)};
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, &onBus<Callback>, call);
}

class SecretStorage final : public engine::SecureStorage {
 public:
  void write(const std::string& key, const std::string& value, Done done) override {
    whenServiceIsThere<Done>(std::move(done), [key, value](PendingCall<Done>* call) {
      std::string label = "Orvane " + key;
      secret_password_store(tokenSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                            nullptr, &SecretStorage::onDone, call, "key", key.c_str(), nullptr);
    });
  }

  void read(const std::string& key, ReadDone done) override {
    whenServiceIsThere<ReadDone>(std::move(done), [key](PendingCall<ReadDone>* call) {
      secret_password_lookup(tokenSchema(), nullptr, &SecretStorage::onRead, call, "key",
                             key.c_str(), nullptr);
    });
  }

  void remove(const std::string& key, Done done) override {
    whenServiceIsThere<Done>(std::move(done), [key](PendingCall<Done>* call) {
      secret_password_clear(tokenSchema(), nullptr, &SecretStorage::onCleared, call, "key",
                            key.c_str(), nullptr);
    });
  }

 private:
  static void onDone(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingCall<Done>> call(static_cast<PendingCall<Done>*>(data));
    GError* error = nullptr;
    secret_password_store_finish(result, &error);
    call->done(takeErrorText(error));
  }

  static void onCleared(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingCall<Done>> call(static_cast<PendingCall<Done>*>(data));
    GError* error = nullptr;
    secret_password_clear_finish(result, &error);
    call->done(takeErrorText(error));
  }

  static void onRead(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingCall<ReadDone>> call(static_cast<PendingCall<ReadDone>*>(data));
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_finish(result, &error);
    std::optional<std::string> value;
    if (secret != nullptr) {
      value = secret;
      secret_password_free(secret);
    }
    call->done(std::move(value), takeErrorText(error));
  }
};

}  // namespace

std::shared_ptr<engine::SecureStorage> makeKeyringStorage() {
  return std::make_shared<SecretStorage>();
}

void secure_storage_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  engine::publishPlugin<engine::SecureStorage>(registrar, makeKeyringStorage());
}
