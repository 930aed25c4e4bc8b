// The service's tables. Each upgrade step runs once; the reached step is kept in
// PRAGMA user_version.
#pragma once

namespace orvane::service {

class Database;

void applySchema(Database& db);

}  // namespace orvane::service
