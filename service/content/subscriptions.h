// Which sources a user follows. Until users manage their own sources, every account
// follows all sources of the demo data set: the seed subscribes the accounts that
// exist, registration subscribes each new one.
#pragma once

#include <cstdint>

namespace orvane::service {

class Database;

// Adds the demo sources the user does not follow yet, each with its own category.
void subscribeToDemoSources(Database& db, std::int64_t userId, std::int64_t now);

}  // namespace orvane::service
