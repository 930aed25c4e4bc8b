/*
 * Runs SQLite statements over one connection. Connection::query finds or prepares a statement and
 * lends it to a Query, which binds, steps and reads it, then resets it on going out of scope. As
 * the statement stays in the connection's cache, two queries of the same `sql` pointer must not be
 * alive at once. Transaction sends BEGIN, COMMIT and ROLLBACK through that same cache, so the
 * Connection must outlive its queries and transactions.
 */
#include "core/db/connection.h"

#include <glib.h>
#include <sqlite3.h>

#include <mutex>

#include "core/db/database_error.h"

namespace orvane::db {

namespace {

// The connection's last failure, as SQLite reports it.
DatabaseError lastError(sqlite3* connection) {
  return DatabaseError(sqlite3_extended_errcode(connection), sqlite3_errmsg(connection));
}

void useSystemTemporaryFolder() {
  // The folder is one global for the whole process, so it is set once even when connections open
  // on several threads.
  static std::once_flag once;
  std::call_once(once, [] {
    // SQLite frees this with sqlite3_free should it ever change it, hence its own allocator.
    sqlite3_temp_directory = sqlite3_mprintf("%s", g_get_tmp_dir());
  });
}

}  // namespace

Query::~Query() {
  // A reset returns the last step's failure again; next() has already thrown it, so the result is
  // dropped here.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void Query::check(int result) const {
  if (result != SQLITE_OK) throw lastError(connection_);
}

Query& Query::bindInteger(int index, std::int64_t value) {
  check(sqlite3_bind_int64(statement_, index, value));
  return *this;
}

Query& Query::bindNull(int index) {
  check(sqlite3_bind_null(statement_, index));
  return *this;
}

Query& Query::bindInteger(int index, const std::optional<std::int64_t>& value) {
  return value ? bindInteger(index, *value) : bindNull(index);
}

Query& Query::bindFlag(int index, bool value) {
  return bindInteger(index, std::int64_t{value ? 1 : 0});
}

Query& Query::bindText(int index, const std::string& value) {
  // Passing the size keeps zero bytes inside the text, and an empty string is bound as empty text,
  // not as NULL.
  check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_STATIC,
                            SQLITE_UTF8));
  return *this;
}

Query& Query::bindText(int index, const std::optional<std::string>& value) {
  return value ? bindText(index, *value) : bindNull(index);
}

// Not to be called again after it gave false: SQLite would run the statement over from the start.
bool Query::next() {
  int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  throw lastError(connection_);
}

void Query::run() {
  while (next()) {
  }
}

bool Query::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Query::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> Query::optionalInteger(int column) const {
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

std::string Query::text(int column) const {
  // The text is asked for before its size, because that call may convert the value and the size
  // must count the converted bytes.
  const auto* bytes = sqlite3_column_text(statement_, column);
  if (bytes == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<std::string> Query::optionalText(int column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

Connection::Connection(const std::filesystem::path& file) {
  useSystemTemporaryFolder();
  // One thread at a time uses a connection, so SQLite's own locking of it is not needed.
  int result =
      sqlite3_open_v2(file.c_str(), &connection_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (connection_ == nullptr) throw DatabaseError(result, sqlite3_errstr(result));
  if (result != SQLITE_OK) {
    // A failed open can still leave a handle, and the destructor does not run when the constructor
    // throws, so it is closed here. The error is read first, since its message lives in the
    // handle.
    DatabaseError error = lastError(connection_);
    sqlite3_close(connection_);
    throw error;
  }
  sqlite3_extended_result_codes(connection_, 1);
}

Connection::~Connection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close_v2(connection_);
}

Query Connection::query(const char* sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    int result =
        sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (result != SQLITE_OK) throw lastError(connection_);
    // Stored only once prepared, so a statement that failed to compile is tried afresh on the next
    // call.
    found = statements_.emplace(sql, statement).first;
  }
  return Query(connection_, found->second);
}

// `sql` must hold a single statement: SQLite compiles the first one and ignores the text after it.
// Rows it gives are stepped over unread.
void Connection::execute(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(connection_, sql.c_str(), static_cast<int>(sql.size()),
                                  &statement, nullptr);
  if (result != SQLITE_OK) throw lastError(connection_);
  do {
    result = sqlite3_step(statement);
  } while (result == SQLITE_ROW);
  if (result != SQLITE_DONE) {
    // Read before finalising, which may replace the connection's last error.
    DatabaseError error = lastError(connection_);
    sqlite3_finalize(statement);
    throw error;
  }
  sqlite3_finalize(statement);
}

std::int64_t Connection::userVersion() {
  static constexpr char kUserVersion[] = "PRAGMA user_version";
  Query version = query(kUserVersion);
  return version.next() ? version.integer(0) : 0;
}

std::int64_t Connection::dataVersion() {
  static constexpr char kDataVersion[] = "PRAGMA data_version";
  Query version = query(kDataVersion);
  return version.next() ? version.integer(0) : 0;
}

bool Connection::inTransaction() const {
  return sqlite3_get_autocommit(connection_) == 0;
}

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
  static constexpr char kBeginReading[] = "BEGIN";
  static constexpr char kBeginWriting[] = "BEGIN IMMEDIATE";
  connection_.query(kind == Kind::Reading ? kBeginReading : kBeginWriting).run();
}

Transaction::~Transaction() {
  if (!open_) return;
  static constexpr char kRollback[] = "ROLLBACK";
  // A failure that SQLite answered with a rollback of its own leaves nothing to undo.
  if (!connection_.inTransaction()) return;
  try {
    connection_.query(kRollback).run();
  } catch (const DatabaseError&) {
    // Nothing more can be done; the failure that ended the transaction is on its way.
  }
}

void Transaction::commit() {
  static constexpr char kCommit[] = "COMMIT";
  // Should COMMIT fail, open_ stays true and the destructor rolls back a transaction that is still
  // open.
  connection_.query(kCommit).run();
  open_ = false;
}

}  // namespace orvane::db
