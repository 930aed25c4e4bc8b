/*
 * Reads and writes rows of the users table. Both lookups go through findOne(), which joins a
 * shared column list to a condition and lets readUser() turn the first row into a record.
 */
#include "store/user_store.h"

#include "store/clock.h"
#include "store/database.h"

namespace orvane::service {

namespace {

// readUser() takes these columns by position, so a change of order here needs the same change
// there.
constexpr std::string_view kColumns =
    "SELECT id, email, display_name, role, password_hash, briefing_enabled, briefing_time, "
    "timezone FROM users ";

UserRecord readUser(const Statement& row) {
  UserRecord user;
  user.id = row.integer(0);
  user.email = row.text(1);
  user.displayName = row.text(2);
  user.role = row.text(3);
  user.passwordHash = row.text(4);
  user.settings.briefingEnabled = row.integer(5) != 0;
  user.settings.briefingTime = row.text(6);
  user.settings.timezone = row.text(7);
  return user;
}

template <typename Key>
std::optional<UserRecord> findOne(Database& db, std::string_view whereClause, const Key& key) {
  // The condition becomes part of the SQL text, so it must be a literal as in both callers; the
  // searched value is only ever bound as ?1.
  auto statement = db.prepare(std::string(kColumns) + std::string(whereClause));
  statement.bind(1, key);
  if (!statement.step()) return std::nullopt;
  return readUser(statement);
}

}  // namespace

std::optional<UserRecord> UserStore::findByEmail(std::string_view email) {
  return findOne(db_, "WHERE email = ?1", email);
}

std::optional<UserRecord> UserStore::findById(std::int64_t id) {
  return findOne(db_, "WHERE id = ?1", id);
}

std::int64_t UserStore::create(std::string_view email, std::string_view displayName,
                               std::string_view passwordHash) {
  // Role and briefing settings are not listed, so the table's own defaults fill them.
  db_.prepare(
         "INSERT INTO users (email, display_name, password_hash, created_at) "
         "VALUES (?1, ?2, ?3, ?4)")
      .bind(1, email)
      .bind(2, displayName)
      .bind(3, passwordHash)
      .bind(4, nowMilliseconds())
      .run();
  return db_.lastInsertId();
}

void UserStore::updateSettings(std::int64_t id, const UserSettings& settings) {
  // An unknown id matches no row, and the caller is not told.
  db_.prepare(
         "UPDATE users SET briefing_enabled = ?1, briefing_time = ?2, timezone = ?3 "
         "WHERE id = ?4")
      .bind(1, settings.briefingEnabled ? 1 : 0)
      .bind(2, settings.briefingTime)
      .bind(3, settings.timezone)
      .bind(4, id)
      .run();
}

}  // namespace orvane::service
