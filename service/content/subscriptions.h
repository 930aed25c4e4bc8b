// The sources a new account starts with: all sources of the demo data set. The seed
// subscribes the accounts that exist, registration subscribes each new one; after that
// each user keeps their own list (sources/source_store.h).
#pragma once

#include <cstdint>

namespace orvane::service {

class Database;

// Adds the demo sources the user does not follow yet, each with its own category.
void subscribeToDemoSources(Database& db, std::int64_t userId, std::int64_t now);

}  // namespace orvane::service
