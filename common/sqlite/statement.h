// One prepared statement: values bound by position (from 1), never spliced into the SQL text,
// then stepped through its rows, whose columns are read by position (from 0). Every failure is a
// DatabaseError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::sqlite {

class Statement {
 public:
  // `flags` are SQLite's prepare flags (SQLITE_PREPARE_PERSISTENT for a statement kept).
  Statement(sqlite3* connection, std::string_view sql, unsigned int flags = 0);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Each returns *this for chaining. Texts and bytes are copied: they need not outlive the call.
  Statement& bind(int position, std::int64_t value);
  Statement& bind(int position, std::string_view text);
  Statement& bindBlob(int position, std::string_view bytes);
  Statement& bindFlag(int position, bool value);
  Statement& bindNull(int position);
  // The value, or NULL for none.
  Statement& bindOptional(int position, const std::optional<std::int64_t>& value);
  Statement& bindOptional(int position, const std::optional<std::string>& text);

  // Runs one step: true when a row is there to read, false when the statement is done.
  bool step();
  // Runs to completion (for statements without rows).
  void run();
  // Back to before the first step, with every value unbound.
  void reset();

  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  bool flag(int column) const { return integer(column) != 0; }
  std::string text(int column) const;  // the empty text for NULL
  std::optional<std::int64_t> optionalInteger(int column) const;
  std::optional<std::string> optionalText(int column) const;

 private:
  void check(int result) const;

  sqlite3* connection_;
  sqlite3_stmt* statement_ = nullptr;
};

// A kept statement lent out for one use; giving it back resets it, so that no read stays open
// and no value stays bound between uses.
class StatementLease {
 public:
  StatementLease(Statement& statement, bool& lent) : statement_(&statement), lent_(&lent) {}
  ~StatementLease();
  StatementLease(StatementLease&& other) noexcept
      : statement_(std::exchange(other.statement_, nullptr)), lent_(other.lent_) {}
  StatementLease(const StatementLease&) = delete;
  StatementLease& operator=(const StatementLease&) = delete;
  StatementLease& operator=(StatementLease&&) = delete;

  Statement& operator*() const { return *statement_; }
  Statement* operator->() const { return statement_; }

 private:
  Statement* statement_;
  bool* lent_;
};

}  // namespace orvane::sqlite
