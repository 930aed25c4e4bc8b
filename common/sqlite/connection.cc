#include "sqlite/connection.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

namespace orvane::sqlite {

void useTemporaryFolder(const std::filesystem::path& folder) {
  static std::once_flag once;
  std::call_once(once, [&] {
    // SQLite frees this with sqlite3_free should it ever change it, hence its own allocator.
    sqlite3_temp_directory = sqlite3_mprintf("%s", folder.c_str());
  });
}

Connection::Connection(const std::filesystem::path& file) {
  // One thread at a time uses a connection, so SQLite's own locking of it is not needed.
  int result =
      sqlite3_open_v2(file.c_str(), &connection_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (connection_ == nullptr) throw DatabaseError(result, sqlite3_errstr(result));
  if (result != SQLITE_OK) {
    DatabaseError error(sqlite3_extended_errcode(connection_), sqlite3_errmsg(connection_));
    sqlite3_close(connection_);
    throw error;
  }
  sqlite3_extended_result_codes(connection_, 1);
}

Connection::~Connection() {
  kept_.clear();
  sqlite3_close_v2(connection_);
}

StatementLease Connection::cached(std::string_view sql) {
  auto found = kept_.find(sql);
  if (found == kept_.end()) {
    auto statement = std::make_unique<Statement>(connection_, sql, SQLITE_PREPARE_PERSISTENT);
    found = kept_.emplace(std::string(sql), Kept{std::move(statement)}).first;
  }
  Kept& entry = found->second;
  if (entry.lent) throw std::logic_error("statement already in use: " + found->first);
  entry.lent = true;
  return StatementLease(*entry.statement, entry.lent);
}

void Connection::waitWhenBusy(std::chrono::milliseconds longest) {
  sqlite3_busy_timeout(connection_, static_cast<int>(longest.count()));
}

int Connection::changes() const {
  return sqlite3_changes(connection_);
}

std::int64_t Connection::lastInsertId() const {
  return sqlite3_last_insert_rowid(connection_);
}

std::int64_t Connection::userVersion() {
  auto version = cached("PRAGMA user_version");
  return version->step() ? version->integer(0) : 0;
}

std::int64_t Connection::dataVersion() {
  auto version = cached("PRAGMA data_version");
  return version->step() ? version->integer(0) : 0;
}

bool Connection::inTransaction() const {
  return sqlite3_get_autocommit(connection_) == 0;
}

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
  connection_.cached(kind == Kind::Reading ? "BEGIN" : "BEGIN IMMEDIATE")->run();
}

Transaction::~Transaction() {
  // A failure that SQLite answered with a rollback of its own leaves nothing to undo.
  if (!open_ || !connection_.inTransaction()) return;
  try {
    connection_.cached("ROLLBACK")->run();
  } catch (const DatabaseError&) {
    // Nothing more can be done; the failure that ended the transaction is on its way.
  }
}

void Transaction::commit() {
  connection_.cached("COMMIT")->run();
  open_ = false;
}

}  // namespace orvane::sqlite
