// One SQLite connection: its statements, prepared once and kept for reuse when asked, and its
// transactions. A connection is used by one thread at a time; every failure is a DatabaseError.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sqlite/database_error.h"
#include "sqlite/statement.h"

struct sqlite3;

namespace orvane::sqlite {

// Sets SQLite's folder for temporary files, once for the whole process; later calls change
// nothing. Must come before the first connection opens.
void useTemporaryFolder(const std::filesystem::path& folder);

class Connection {
 public:
  // Opens the file, creating it when missing (not its folder).
  explicit Connection(const std::filesystem::path& file);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // A statement used once.
  Statement prepare(std::string_view sql) { return Statement(connection_, sql); }
  // The statement of `sql`, prepared on its first use and kept until the connection closes;
  // for the statements run again and again. One lease per SQL text at a time.
  StatementLease cached(std::string_view sql);
  // Prepares and runs a statement without rows.
  void run(std::string_view sql) { prepare(sql).run(); }

  // How long a statement waits for another connection's lock before it fails as busy.
  void waitWhenBusy(std::chrono::milliseconds longest);

  // The rows changed by the last statement, and the row id of the last insert.
  int changes() const;
  std::int64_t lastInsertId() const;

  // SQLite's user version of the file ("PRAGMA user_version").
  std::int64_t userVersion();
  // A number that changes whenever another connection, in this process or another, has
  // committed a change to the file; this connection's own commits leave it as it is
  // ("PRAGMA data_version"). Inside a transaction it speaks of the transaction's snapshot.
  std::int64_t dataVersion();

  // Whether a transaction is open.
  bool inTransaction() const;

 private:
  struct Kept {
    std::unique_ptr<Statement> statement;
    bool lent = false;
  };

  sqlite3* connection_ = nullptr;
  std::map<std::string, Kept, std::less<>> kept_;
};

// Begins on construction; rolls back when it ends without commit(), so that a failed
// transaction leaves the tables as they were. A reading transaction keeps one snapshot of the
// file for all its statements; a writing one takes the file's write lock at once, so that it
// never has to wait for it halfway (BEGIN IMMEDIATE).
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

}  // namespace orvane::sqlite
