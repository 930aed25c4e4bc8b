// The signed-in user's two tokens, kept in the desktop keyring and mirrored in memory.
// The keyring is read once, on first use (concurrent first uses share that read); after
// that the memory copies are the truth and the keyring is only written. Keyring
// failures never reach callers: they leave one diagnostic line and the session lives
// in memory until the program closes; the first failed save of a run also tells the
// user, in the window. Tokens never appear in any diagnostic.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/shared_task.h"
#include "core/async/task.h"
#include "engine/platform.h"

namespace orvane {

class ServiceContainer;

class TokenStorage {
 public:
  static constexpr const char* kAccessTokenKey = "orvane.access_token";
  static constexpr const char* kRefreshTokenKey = "orvane.refresh_token";
  static constexpr const char* kMemoryOnlyNotice =
      "La sessione non verrà ricordata alla chiusura: portachiavi non disponibile.";

  // Tells the user through the container's transient messages.
  explicit TokenStorage(ServiceContainer& services);
  // `tellMemoryOnly`, when given, is called at the first save that the keyring refused.
  explicit TokenStorage(std::shared_ptr<engine::SecureStorage> storage,
                        std::function<void()> tellMemoryOnly = {});
  ~TokenStorage();
  TokenStorage(const TokenStorage&) = delete;
  TokenStorage& operator=(const TokenStorage&) = delete;

  Task<std::optional<std::string>> accessToken();
  Task<std::optional<std::string>> refreshToken();
  // True when a refresh token is stored and not empty.
  Task<bool> hasRefreshToken();
  Task<void> save(std::string accessToken, std::string refreshToken);
  Task<void> clear();

 private:
  // Shared with running operations, so that they outlive nothing they use.
  struct State {
    std::shared_ptr<engine::SecureStorage> storage;
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;
    bool loaded = false;
    std::optional<SharedTask<void>> loading;
    // Dropped when the storage goes, and after its one call.
    std::function<void()> tellMemoryOnly;
  };

  static Task<void> _ensureLoaded(std::shared_ptr<State> state);
  static Task<void> _readFromStorage(std::shared_ptr<State> state);
  static Task<std::optional<std::string>> read(std::shared_ptr<State> state, bool access);
  static Task<void> save(std::shared_ptr<State> state, std::string access, std::string refresh);
  static Task<void> clear(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
};

}  // namespace orvane
