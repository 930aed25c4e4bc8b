// The thin layer over SQLite that the local article store runs on: one connection, its
// prepared statements kept for reuse, queries with bound values, and transactions.
// A connection is used by one thread at a time; every failure is a DatabaseError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::db {

// One use of a prepared statement: values bound by position (from 1), then stepped through
// its rows, whose columns are read by position (from 0). Ending the query resets the
// statement and clears its bindings, ready for the next use. Texts are bound without a copy:
// they must outlive the query, which is why temporaries are refused.
class Query {
 public:
  Query(sqlite3* connection, sqlite3_stmt* statement) noexcept
      : connection_(connection), statement_(statement) {}
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bindNull(int index);
  Query& bindInteger(int index, std::int64_t value);
  Query& bindInteger(int index, const std::optional<std::int64_t>& value);
  Query& bindFlag(int index, bool value);
  Query& bindText(int index, const std::string& value);
  Query& bindText(int index, const std::optional<std::string>& value);
  Query& bindText(int index, std::string&&) = delete;
  Query& bindText(int index, std::optional<std::string>&&) = delete;

  // Steps once: true when a row is there to read, false when the statement is done.
  bool next();
  // Steps until the statement is done.
  void run();

  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  std::optional<std::int64_t> optionalInteger(int column) const;
  bool flag(int column) const { return integer(column) != 0; }
  std::string text(int column) const;  // the empty text for NULL
  std::optional<std::string> optionalText(int column) const;

 private:
  void check(int result) const;

  sqlite3* connection_;
  sqlite3_stmt* statement_;
};

class Connection {
 public:
  // Opens the file, creating it when missing. Before the first connection of the run opens,
  // SQLite's folder for temporary files is set to the system's temporary folder.
  explicit Connection(const std::filesystem::path& file);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The statement of `sql`, prepared on its first use and kept until the connection closes.
  // `sql` must have static storage duration: its address identifies the statement.
  Query query(const char* sql);

  // Prepares, runs to the end and finalises a statement used once (schema steps).
  void execute(const std::string& sql);

  // SQLite's user version of the file ("PRAGMA user_version").
  std::int64_t userVersion();

  // A number that changes whenever another connection, in this process or another, has
  // committed a change to the file; this connection's own commits leave it as it is
  // ("PRAGMA data_version"). Inside a transaction it speaks of the transaction's snapshot.
  std::int64_t dataVersion();

  // Whether a transaction is open.
  bool inTransaction() const;

  sqlite3* handle() const { return connection_; }

 private:
  sqlite3* connection_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// Begins on construction; rolls back when it ends without commit(), so that a failed
// transaction leaves the tables as they were. A reading transaction keeps one snapshot of
// the file for all its statements; a writing one takes the file's write lock at once, so
// that it never has to wait for it halfway (BEGIN IMMEDIATE).
class Transaction {
 public:
  enum class Kind { Reading, Writing };

  explicit Transaction(Connection& connection, Kind kind = Kind::Writing);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();

 private:
  Connection& connection_;
  bool open_ = true;
};

}  // namespace orvane::db
