// The service's SQLite file: one connection of the shared SQLite layer, opened with the
// service's settings and its schema brought up to date.
#pragma once

#include <filesystem>

#include "sqlite/connection.h"

namespace orvane::service {

using sqlite::DatabaseError;
using sqlite::Statement;
using sqlite::Transaction;

class Database : public sqlite::Connection {
 public:
  // Opens (creating it if needed) the file and brings its schema up to date.
  explicit Database(const std::filesystem::path& path);
};

}  // namespace orvane::service
