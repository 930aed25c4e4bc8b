// Invitation codes, each good for one registration. Only their digests are stored.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane::service {

class Database;

class InvitationStore {
 public:
  explicit InvitationStore(Database& db) : db_(db) {}

  // Codes are given in their canonical form (normalisedInviteCode).
  void add(std::string_view code);
  bool isAvailable(std::string_view code);
  // Marks the code used by the account; false when it is unknown or already used.
  bool consume(std::string_view code, std::int64_t userId);

 private:
  Database& db_;
};

}  // namespace orvane::service
