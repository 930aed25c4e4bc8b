#include "store/schema.h"

#include <string>
#include <vector>

#include "store/database.h"

namespace orvane::service {

namespace {

// One entry per schema version; entry i brings the file from version i to i + 1.
const std::vector<std::vector<const char*>>& upgrades() {
  static const std::vector<std::vector<const char*>> steps = {
      {
          R"(CREATE TABLE users (
               id INTEGER PRIMARY KEY,
               email TEXT NOT NULL UNIQUE,
               display_name TEXT NOT NULL,
               role TEXT NOT NULL DEFAULT 'member',
               password_hash TEXT NOT NULL,
               briefing_enabled INTEGER NOT NULL DEFAULT 1,
               briefing_time TEXT NOT NULL DEFAULT '07:00',
               timezone TEXT NOT NULL DEFAULT 'Europe/Rome',
               created_at INTEGER NOT NULL))",
          R"(CREATE TABLE invitations (
               code_digest BLOB PRIMARY KEY,
               created_at INTEGER NOT NULL,
               used_by INTEGER REFERENCES users(id),
               used_at INTEGER))",
          R"(CREATE TABLE sessions (
               id INTEGER PRIMARY KEY,
               user_id INTEGER NOT NULL REFERENCES users(id),
               created_at INTEGER NOT NULL,
               revoked_at INTEGER))",
          R"(CREATE TABLE refresh_tokens (
               token_digest BLOB PRIMARY KEY,
               session_id INTEGER NOT NULL REFERENCES sessions(id),
               expires_at INTEGER NOT NULL,
               used_at INTEGER))",
          R"(CREATE TABLE access_tokens (
               token_digest BLOB PRIMARY KEY,
               session_id INTEGER NOT NULL REFERENCES sessions(id),
               expires_at INTEGER NOT NULL))",
          "CREATE INDEX refresh_tokens_session ON refresh_tokens(session_id)",
          "CREATE INDEX access_tokens_session ON access_tokens(session_id)",
      },
  };
  return steps;
}

std::size_t storedVersion(Database& db) {
  auto statement = db.prepare("PRAGMA user_version");
  statement.step();
  return static_cast<std::size_t>(statement.integer(0));
}

}  // namespace

void applySchema(Database& db) {
  Transaction transaction(db);
  const auto& steps = upgrades();
  std::size_t current = storedVersion(db);
  if (current >= steps.size()) return;
  for (; current < steps.size(); ++current) {
    for (const char* sql : steps[current]) db.run(sql);
  }
  // PRAGMA takes no bound values; the number is our own constant.
  db.run("PRAGMA user_version = " + std::to_string(steps.size()));
  transaction.commit();
}

}  // namespace orvane::service
