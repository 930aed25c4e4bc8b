// A thin owner of one SQLite connection. Every statement is prepared and every value
// bound; nothing is ever spliced into SQL text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::service {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binders take 1-based positions, as SQLite does; each returns *this for chaining.
  Statement& bind(int position, std::int64_t value);
  Statement& bind(int position, std::string_view text);
  Statement& bindBlob(int position, std::string_view bytes);
  Statement& bindNull(int position);
  // The text, or NULL for none.
  Statement& bindOptional(int position, const std::optional<std::string>& text);

  // Runs one step: true when a row is available.
  bool step();
  // Runs to completion (for statements without rows).
  void run();
  // Back to before the first step, with every value unbound.
  void reset();

  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  std::string text(int column) const;
  std::optional<std::int64_t> optionalInteger(int column) const;
  // None for NULL.
  std::optional<std::string> optionalText(int column) const;

 private:
  void check(int result) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// A cached statement lent out for one use; giving it back resets it, so that no read
// stays open between requests.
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

class Database {
 public:
  // Opens (creating it if needed) the file and brings its schema up to date.
  explicit Database(const std::filesystem::path& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Statement prepare(std::string_view sql) { return Statement(db_, sql); }
  // The statement for this SQL, prepared on first use and kept for the connection's
  // life; for the statements of frequent requests. One lease per SQL text at a time.
  StatementLease cached(const std::string& sql);
  void run(std::string_view sql) { prepare(sql).run(); }
  int changes() const;
  std::int64_t lastInsertId() const;

 private:
  struct CachedStatement {
    std::unique_ptr<Statement> statement;
    bool lent = false;
  };

  sqlite3* db_ = nullptr;
  std::map<std::string, CachedStatement, std::less<>> cache_;
};

// BEGIN IMMEDIATE for its scope; rolled back unless commit() was called.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace orvane::service
