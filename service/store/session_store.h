// Sign-in sessions and their tokens. A session starts at sign-in or registration and
// ends at sign-out; it holds short-lived access tokens and a chain of refresh tokens,
// each of which can be exchanged once for a new pair. Tokens are stored as digests.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

class Database;

struct TokenLifetimes {
  std::chrono::seconds access{900};
  std::chrono::seconds refresh{30 * 24 * 3600};
};

struct TokenPair {
  std::string accessToken;
  std::string refreshToken;
};

struct SessionOwner {
  std::int64_t sessionId = 0;
  std::int64_t userId = 0;
};

enum class AccessCheck { valid, expired, unknown };

struct AccessResult {
  AccessCheck check = AccessCheck::unknown;
  SessionOwner owner;
};

class SessionStore {
 public:
  SessionStore(Database& db, TokenLifetimes lifetimes) : db_(db), lifetimes_(lifetimes) {}

  TokenPair open(std::int64_t userId);
  // Exchanges a live, unused refresh token for a new pair in the same session; none
  // when the token is unknown, used, expired or its session has ended.
  std::optional<std::pair<SessionOwner, TokenPair>> rotate(std::string_view refreshToken);
  AccessResult checkAccess(std::string_view accessToken);
  // The session of a refresh token that is still usable.
  std::optional<SessionOwner> findByRefreshToken(std::string_view refreshToken);
  void revoke(std::int64_t sessionId);
  // Makes every access token issued so far count as expired.
  void expireAccessTokens();
  // Drops rows that can no longer grant anything.
  void purgeStale();

 private:
  TokenPair issue(std::int64_t sessionId);

  Database& db_;
  TokenLifetimes lifetimes_;
};

}  // namespace orvane::service
