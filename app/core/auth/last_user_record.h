// The last signed-in user (id, name, email, settings), kept as a small JSON file beside the
// local article store so that a start without a connection can open the program as that
// user. It never holds a token: the session itself stays in the keyring.
#pragma once

#include <filesystem>
#include <optional>

#include "core/models/user.h"

namespace orvane {

class ServiceContainer;

class LastUserRecord {
 public:
  static constexpr const char* kFileName = "orvane_last_user.json";

  // The record beside the container's store; none when the store has no folder.
  explicit LastUserRecord(ServiceContainer& services);
  // The record at `file`; without one nothing is kept.
  explicit LastUserRecord(std::optional<std::filesystem::path> file);

  // None when missing or unreadable.
  std::optional<User> load() const;
  // Failures only cost the offline start: they are told on a diagnostic line.
  void save(const User& user) const;
  void remove() const;

 private:
  std::optional<std::filesystem::path> file_;
};

}  // namespace orvane
