// SecureStorage over libsecret. Items use the schema "it.orvane.orvane.Token" with one
// string attribute "key"; lookups match on the attribute alone, so that standard tools
// (secret-tool lookup key orvane.refresh_token) see the same items. Every call carries a
// cancellable that a timer cancels after two seconds: a frozen Secret Service would
// otherwise hold a call for two D-Bus time-outs.
#include <libsecret/secret.h>

#include "engine/platform.h"
#include "engine/plugin.h"
#include "secure_storage/secure_storage_plugin.h"

namespace {

constexpr guint kCallTimeoutMs = 2000;

const SecretSchema* tokenSchema() {
  static const SecretSchema schema = {
      "it.orvane.orvane.Token",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
  };
  return &schema;
}

// One call in flight: its cancellable, the timer that cancels it, and the caller's
// callback.
template <typename Callback>
struct PendingCall {
  GCancellable* cancellable = g_cancellable_new();
  guint timer = 0;
  Callback done;

  explicit PendingCall(Callback callback) : done(std::move(callback)) {
    timer = g_timeout_add(kCallTimeoutMs, &PendingCall::onTimeout, this);
  }
  ~PendingCall() {
    if (timer != 0) g_source_remove(timer);
    g_object_unref(cancellable);
  }
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;

  static gboolean onTimeout(gpointer data) {
    auto* self = static_cast<PendingCall*>(data);
    self->timer = 0;
    g_cancellable_cancel(self->cancellable);
    return G_SOURCE_REMOVE;
  }
};

std::string takeErrorText(GError* error) {
  if (error == nullptr) return {};
  std::string text = error->message != nullptr ? error->message : "errore sconosciuto";
  g_error_free(error);
  return text;
}

class SecretStorage final : public engine::SecureStorage {
 public:
  void write(const std::string& key, const std::string& value, Done done) override {
    auto* call = new PendingCall<Done>(std::move(done));
    std::string label = "Orvane " + key;
    secret_password_store(tokenSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                          call->cancellable, &SecretStorage::onDone, call, "key", key.c_str(),
                          nullptr);
  }

  void read(const std::string& key, ReadDone done) override {
    auto* call = new PendingCall<ReadDone>(std::move(done));
    secret_password_lookup(tokenSchema(), call->cancellable, &SecretStorage::onRead, call, "key",
                           key.c_str(), nullptr);
  }

  void remove(const std::string& key, Done done) override {
    auto* call = new PendingCall<Done>(std::move(done));
    secret_password_clear(tokenSchema(), call->cancellable, &SecretStorage::onCleared, call, "key",
                          key.c_str(), nullptr);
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
