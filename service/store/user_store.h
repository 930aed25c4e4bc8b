// Accounts and their briefing settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

class Database;

struct UserSettings {
  bool briefingEnabled = true;
  std::string briefingTime = "07:00";
  std::string timezone = "Europe/Rome";
};

struct UserRecord {
  std::int64_t id = 0;
  std::string email;
  std::string displayName;
  std::string role;
  std::string passwordHash;
  UserSettings settings;
};

class UserStore {
 public:
  explicit UserStore(Database& db) : db_(db) {}

  // Emails are stored in their canonical form (see canonicalEmail).
  std::optional<UserRecord> findByEmail(std::string_view email);
  std::optional<UserRecord> findById(std::int64_t id);
  // The new account's id, with the default settings.
  std::int64_t create(std::string_view email, std::string_view displayName,
                      std::string_view passwordHash);
  void updateSettings(std::int64_t id, const UserSettings& settings);

 private:
  Database& db_;
};

}  // namespace orvane::service
