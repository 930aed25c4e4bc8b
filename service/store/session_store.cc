/*
 * Creates sessions, exchanges refresh tokens and checks access tokens through SQL on one database.
 * open() and rotate() both end in issue(), which has no transaction of its own and relies on
 * theirs. Both token lookups join the session row and require it unrevoked, so revoke() cuts off
 * every token of a session with one update.
 */
#include "store/session_store.h"

#include "security/secrets.h"
#include "store/clock.h"
#include "store/database.h"

namespace orvane::service {

namespace {

// Lifetimes are in seconds but stored times in milliseconds: the default 900 becomes 900000.
std::int64_t milliseconds(std::chrono::seconds duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// Runs one of the two token inserts, which differ only in their table.
void storeToken(Database& db, std::string_view insert, std::string_view token,
                std::int64_t sessionId, std::int64_t expiresAt) {
  db.prepare(insert).bindBlob(1, secretDigest(token)).bind(2, sessionId).bind(3, expiresAt).run();
}

}  // namespace

TokenPair SessionStore::open(std::int64_t userId) {
  Transaction transaction(db_);
  db_.prepare("INSERT INTO sessions (user_id, created_at) VALUES (?1, ?2)")
      .bind(1, userId)
      .bind(2, nowMilliseconds())
      .run();
  // The session's id is read before issue() inserts the token rows, which would change the last
  // insert id.
  TokenPair pair = issue(db_.lastInsertId());
  transaction.commit();
  return pair;
}

std::optional<std::pair<SessionOwner, TokenPair>> SessionStore::rotate(
    std::string_view refreshToken) {
  Transaction transaction(db_);
  auto owner = findByRefreshToken(refreshToken);
  if (!owner) return std::nullopt;
  // The used_at condition lets one exchange claim the token: a second update matches no row,
  // changes() gives 0 and no pair is issued.
  db_.prepare("UPDATE refresh_tokens SET used_at = ?1 WHERE token_digest = ?2 AND used_at IS NULL")
      .bind(1, nowMilliseconds())
      .bindBlob(2, secretDigest(refreshToken))
      .run();
  if (db_.changes() != 1) return std::nullopt;
  TokenPair pair = issue(owner->sessionId);
  transaction.commit();
  return std::pair{*owner, pair};
}

// The query does not filter on expiry, so an expired token is told apart from an unknown one and
// still names its owner.
AccessResult SessionStore::checkAccess(std::string_view accessToken) {
  auto row = db_.prepare(
      "SELECT s.id, s.user_id, a.expires_at FROM access_tokens a "
      "JOIN sessions s ON s.id = a.session_id "
      "WHERE a.token_digest = ?1 AND s.revoked_at IS NULL");
  row.bindBlob(1, secretDigest(accessToken));
  if (!row.step()) return {};
  SessionOwner owner{row.integer(0), row.integer(1)};
  // A token whose expiry equals the current time has expired, in line with the <= in purgeStale().
  bool live = row.integer(2) > nowMilliseconds();
  return {live ? AccessCheck::valid : AccessCheck::expired, owner};
}

std::optional<SessionOwner> SessionStore::findByRefreshToken(std::string_view refreshToken) {
  auto row = db_.prepare(
      "SELECT s.id, s.user_id FROM refresh_tokens r "
      "JOIN sessions s ON s.id = r.session_id "
      "WHERE r.token_digest = ?1 AND r.used_at IS NULL AND r.expires_at > ?2 "
      "AND s.revoked_at IS NULL");
  row.bindBlob(1, secretDigest(refreshToken)).bind(2, nowMilliseconds());
  if (!row.step()) return std::nullopt;
  return SessionOwner{row.integer(0), row.integer(1)};
}

void SessionStore::revoke(std::int64_t sessionId) {
  // A repeated call matches no row, so the first revocation time stays.
  db_.prepare("UPDATE sessions SET revoked_at = ?1 WHERE id = ?2 AND revoked_at IS NULL")
      .bind(1, nowMilliseconds())
      .bind(2, sessionId)
      .run();
}

void SessionStore::expireAccessTokens() {
  // Zero lies before any current time. Refresh tokens are untouched, so sessions can still rotate.
  db_.prepare("UPDATE access_tokens SET expires_at = 0").run();
}

void SessionStore::purgeStale() {
  std::int64_t now = nowMilliseconds();
  Transaction transaction(db_);
  db_.prepare("DELETE FROM access_tokens WHERE expires_at <= ?1").bind(1, now).run();
  db_.prepare("DELETE FROM refresh_tokens WHERE expires_at <= ?1 OR used_at IS NOT NULL")
      .bind(1, now)
      .run();
  transaction.commit();
}

TokenPair SessionStore::issue(std::int64_t sessionId) {
  std::int64_t now = nowMilliseconds();
  TokenPair pair{newToken(), newToken()};
  storeToken(db_,
             "INSERT INTO access_tokens (token_digest, session_id, expires_at) "
             "VALUES (?1, ?2, ?3)",
             pair.accessToken, sessionId, now + milliseconds(lifetimes_.access));
  storeToken(db_,
             "INSERT INTO refresh_tokens (token_digest, session_id, expires_at) "
             "VALUES (?1, ?2, ?3)",
             pair.refreshToken, sessionId, now + milliseconds(lifetimes_.refresh));
  return pair;
}

}  // namespace orvane::service
