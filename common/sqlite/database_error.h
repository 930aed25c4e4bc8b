// A failure of SQLite: its extended result code with its message, or why a database file could
// not be found, opened or brought up to date.
#pragma once

#include <stdexcept>
#include <string>

namespace orvane::sqlite {

class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

  // SQLite's extended result code (SQLITE_CONSTRAINT_CHECK, SQLITE_CANTOPEN, ...).
  int code() const noexcept { return code_; }

 private:
  int code_;
};

}  // namespace orvane::sqlite
