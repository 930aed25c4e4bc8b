/*
 * Serves the two tokens from memory and passes changes on to the keyring. The public methods hand
 * a shared state block to static coroutines, which keep it alive even when the object itself has
 * gone. There, read, save and clear each await _ensureLoaded first, so a slower first read cannot
 * overwrite a newer change. Changes reach memory before the keyring, so a keyring failure leaves
 * the running session in step with the caller.
 */
#include "core/api/token_storage.h"

#include <utility>

#include "core/api/secure_storage_calls.h"
#include "core/service_container.h"
#include "core/ui/transient_messages.h"
#include "core/utils/diagnostics.h"

namespace orvane {

// The name that begins this component's diagnostic lines.
constexpr std::string_view kTokenStorageComponent = "TokenStorage";

TokenStorage::TokenStorage(ServiceContainer& services)
    : TokenStorage(services.platform().secureStorage,
                   [&services] { services.get<TransientMessages>().show(kMemoryOnlyNotice); }) {}

TokenStorage::TokenStorage(std::shared_ptr<engine::SecureStorage> storage,
                           std::function<void()> tellMemoryOnly)
    : state_(std::make_shared<State>()) {
  state_->storage = std::move(storage);
  state_->tellMemoryOnly = std::move(tellMemoryOnly);
}

TokenStorage::~TokenStorage() {
  // A save still running must not reach the container this storage belonged to.
  state_->tellMemoryOnly = nullptr;
}

Task<std::optional<std::string>> TokenStorage::accessToken() {
  return read(state_, true);
}

Task<std::optional<std::string>> TokenStorage::refreshToken() {
  return read(state_, false);
}

// Uses this object only up to the first suspension: the read holds the shared state, and
// afterwards only the local token is looked at.
Task<bool> TokenStorage::hasRefreshToken() {
  auto token = co_await refreshToken();
  co_return token.has_value() && !token->empty();
}

Task<void> TokenStorage::save(std::string accessToken, std::string refreshToken) {
  return save(state_, std::move(accessToken), std::move(refreshToken));
}

Task<void> TokenStorage::clear() {
  return clear(state_);
}

Task<std::optional<std::string>> TokenStorage::read(std::shared_ptr<State> state, bool access) {
  co_await _ensureLoaded(state);
  // Both branches name stored values, so the caller receives a copy and the token stays in memory.
  co_return access ? state->accessToken : state->refreshToken;
}

Task<void> TokenStorage::save(std::shared_ptr<State> state, std::string access,
                              std::string refresh) {
  co_await _ensureLoaded(state);
  state->accessToken = access;
  state->refreshToken = refresh;
  try {
    // The writes run in sequence: if the first throws, the second is not attempted, though memory
    // already holds both new values.
    co_await secureWrite(state->storage, kAccessTokenKey, std::move(access));
    co_await secureWrite(state->storage, kRefreshTokenKey, std::move(refresh));
  } catch (const SecureStorageError& error) {
    debugPrint(kTokenStorageComponent,
               std::string("impossibile salvare la sessione nel portachiavi (") + error.what() +
                   "). Resta attiva solo fino alla chiusura.");
    // Once a run: the user learns it at the first sign-in, not at every one.
    if (auto tell = std::exchange(state->tellMemoryOnly, nullptr)) tell();
  }
}

Task<void> TokenStorage::clear(std::shared_ptr<State> state) {
  co_await _ensureLoaded(state);
  // Emptied before the keyring is touched, so later reads find no token even if the removal fails.
  state->accessToken.reset();
  state->refreshToken.reset();
  try {
    co_await secureRemove(state->storage, kAccessTokenKey);
    co_await secureRemove(state->storage, kRefreshTokenKey);
  } catch (const SecureStorageError& error) {
    debugPrint(
        kTokenStorageComponent,
        std::string("impossibile cancellare la sessione dal portachiavi (") + error.what() + ").");
  }
}

Task<void> TokenStorage::_ensureLoaded(std::shared_ptr<State> state) {
  if (state->loaded) co_return;
  // The first caller fills the slot and it is never emptied; a caller arriving before loaded is
  // set awaits the same task.
  if (!state->loading) state->loading.emplace(_readFromStorage(state));
  SharedTask<void> loading = *state->loading;
  co_await loading;
}

Task<void> TokenStorage::_readFromStorage(std::shared_ptr<State> state) {
  try {
    state->accessToken = co_await secureRead(state->storage, kAccessTokenKey);
    state->refreshToken = co_await secureRead(state->storage, kRefreshTokenKey);
  } catch (const SecureStorageError& error) {
    debugPrint(kTokenStorageComponent,
               std::string("portachiavi di sistema non disponibile (") + error.what() +
                   "). La sessione resterà attiva solo fino alla chiusura.");
  }
  // Set after a failure too, so the keyring is not read again; an access token read before the
  // failure is kept.
  state->loaded = true;
}

}  // namespace orvane
