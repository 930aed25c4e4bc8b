#include "store/database.h"

#include <sqlite3.h>

#include "store/schema.h"

namespace orvane::service {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement& Statement::bind(int position, std::int64_t value) {
  check(sqlite3_bind_int64(statement_, position, value));
  return *this;
}

Statement& Statement::bind(int position, std::string_view text) {
  check(sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bindBlob(int position, std::string_view bytes) {
  check(sqlite3_bind_blob(statement_, position, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bindOptional(int position, const std::optional<std::string>& text) {
  return text ? bind(position, std::string_view(*text)) : bindNull(position);
}

Statement& Statement::bindNull(int position) {
  check(sqlite3_bind_null(statement_, position));
  return *this;
}

bool Statement::step() {
  int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  check(result);
  return false;
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

StatementLease::~StatementLease() {
  if (statement_ == nullptr) return;
  statement_->reset();
  *lent_ = false;
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string Statement::text(int column) const {
  const auto* bytes = sqlite3_column_text(statement_, column);
  if (bytes == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

std::optional<std::string> Statement::optionalText(int column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

void Statement::check(int result) const {
  if (result != SQLITE_OK) throw DatabaseError(std::string("SQLite: ") + sqlite3_errmsg(db_));
}

Database::Database(const std::filesystem::path& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "memoria insufficiente";
    sqlite3_close(db_);
    throw DatabaseError("impossibile aprire il database: " + message);
  }
  // Other processes (the invite command) may write while the service runs.
  sqlite3_busy_timeout(db_, 5000);
  try {
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA foreign_keys = ON");
    applySchema(*this);
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

Database::~Database() {
  cache_.clear();
  sqlite3_close(db_);
}

StatementLease Database::cached(const std::string& sql) {
  CachedStatement& entry = cache_[sql];
  if (entry.lent) throw std::logic_error("statement already in use: " + sql);
  if (!entry.statement) entry.statement = std::make_unique<Statement>(db_, sql);
  entry.lent = true;
  return StatementLease(*entry.statement, entry.lent);
}

int Database::changes() const {
  return sqlite3_changes(db_);
}

std::int64_t Database::lastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

Transaction::Transaction(Database& db) : db_(db) {
  db_.run("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    db_.run("ROLLBACK");
  } catch (const DatabaseError&) {
    // The connection already rolled back on its own (for example after a busy error).
  }
}

void Transaction::commit() {
  db_.run("COMMIT");
  done_ = true;
}

}  // namespace orvane::service
