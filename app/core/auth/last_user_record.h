// The last signed-in user (id, name, email, settings), kept as a small JSON file beside the
// accounts' local stores so that a start without a connection can open the program as that
// user. It never holds a token: the session itself stays in the keyring. The file is read and
// written on the record's own thread, in the order of the calls.
#pragma once

#include <filesystem>
#include <optional>

#include "core/async/task.h"
#include "core/async/worker.h"
#include "core/models/user.h"

namespace orvane {

class ServiceContainer;

class LastUserRecord {
 public:
  static constexpr const char* kFileName = "orvane_last_user.json";
  // A larger file is not read: it counts as no record.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // The record beside the accounts' stores; none when there is no documents folder.
  explicit LastUserRecord(ServiceContainer& services);
  // The record at `file`; without one nothing is kept.
  explicit LastUserRecord(std::optional<std::filesystem::path> file);

  // None when missing or unreadable.
  Task<std::optional<User>> load();
  // Failures only cost the offline start: they are told on a diagnostic line.
  Task<void> save(User user);
  Task<void> remove();

 private:
  const std::optional<std::filesystem::path> file_;
  WorkerThread files_{"orvane-user"};
};

}  // namespace orvane
