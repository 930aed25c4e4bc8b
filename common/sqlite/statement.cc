/*
 * Wraps one prepared SQLite statement: values are bound, step() moves from row to row, and the
 * column readers copy out of the current row. Failed calls that pass through check() become a
 * DatabaseError built from the connection's last error. A cached statement comes back through its
 * lease, which resets it for the next borrower.
 */
#include "sqlite/statement.h"

#include <sqlite3.h>

#include "sqlite/database_error.h"

namespace orvane::sqlite {

Statement::Statement(sqlite3* connection, std::string_view sql, unsigned int flags)
    : connection_(connection) {
  // The length is passed because a view need not end in a NUL. When preparing fails SQLite leaves
  // statement_ null, so the throw leaks nothing although the destructor will not run.
  check(sqlite3_prepare_v3(connection_, sql.data(), static_cast<int>(sql.size()), flags,
                           &statement_, nullptr));
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

void Statement::check(int result) const {
  if (result != SQLITE_OK) {
    throw DatabaseError(sqlite3_extended_errcode(connection_), sqlite3_errmsg(connection_));
  }
}

Statement& Statement::bind(int position, std::int64_t value) {
  check(sqlite3_bind_int64(statement_, position, value));
  return *this;
}

Statement& Statement::bind(int position, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before step().
  check(sqlite3_bind_text64(statement_, position, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8));
  return *this;
}

Statement& Statement::bindBlob(int position, std::string_view bytes) {
  check(sqlite3_bind_blob64(statement_, position, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bindFlag(int position, bool value) {
  return bind(position, std::int64_t{value ? 1 : 0});
}

Statement& Statement::bindNull(int position) {
  check(sqlite3_bind_null(statement_, position));
  return *this;
}

Statement& Statement::bindOptional(int position, const std::optional<std::int64_t>& value) {
  return value ? bind(position, *value) : bindNull(position);
}

Statement& Statement::bindOptional(int position, const std::optional<std::string>& text) {
  return text ? bind(position, std::string_view(*text)) : bindNull(position);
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
  // sqlite3_reset keeps the bound values; without this a parameter left unbound next time would
  // carry the old one.
  sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string Statement::text(int column) const {
  // Fetched before the byte count, since this call may convert the value to UTF-8 and change its
  // length.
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

StatementLease::~StatementLease() {
  if (statement_ == nullptr) return;
  // Ends a half-read query too, so it holds no read lock, before cached() may lend the statement
  // again.
  statement_->reset();
  *lent_ = false;
}

}  // namespace orvane::sqlite
