// A small key-value store of the user's preferences: one JSON object in
// "<XDG config dir>/orvane/preferences.json", read once when opened and rewritten
// atomically (a private temporary file renamed over the old one) after each change.
// Reading and writing run on the store's own thread, never blocking the main loop;
// changes made while a write runs are folded into the next one. Each key has its own
// change signal.
#pragma once

#include <sigc++/sigc++.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/async/shared_task.h"
#include "core/async/task.h"
#include "core/async/worker.h"

namespace orvane {

class PreferencesStore : public std::enable_shared_from_this<PreferencesStore> {
 public:
  // "<XDG config dir>/orvane/preferences.json".
  static std::filesystem::path defaultPath();

  // A file larger than this is not read at all: it counts as unreadable.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  // Reads the file; a missing or unreadable file gives an empty store (and a
  // diagnostic line when it exists but cannot be read).
  static Task<std::shared_ptr<PreferencesStore>> open(std::filesystem::path path = defaultPath());

  std::optional<std::string> getString(const std::string& key) const;
  std::optional<double> getDouble(const std::string& key) const;
  std::optional<long long> getInt(const std::string& key) const;
  std::optional<bool> getBool(const std::string& key) const;

  // Each changes the value in memory at once; the task completes when the change is on
  // disk, or fails with an exception when it could not be written (the value stays).
  Task<void> setString(const std::string& key, std::string value);
  Task<void> setDouble(const std::string& key, double value);
  Task<void> setInt(const std::string& key, long long value);
  Task<void> setBool(const std::string& key, bool value);
  Task<void> remove(const std::string& key);

  // Emitted after the value of `key` changed in memory (set to another value, or removed);
  // the write to disk may still be running.
  sigc::signal<void()>& signalChanged(const std::string& key) { return changed_[key]; }

  const std::filesystem::path& path() const { return path_; }

  // Use open().
  PreferencesStore(std::filesystem::path path, nlohmann::json values);

 private:
  Task<void> change(const std::string& key, nlohmann::json value);
  void announce(const std::string& key);
  Task<void> persist(std::shared_ptr<PreferencesStore> keepAlive, std::uint64_t wanted);
  Task<void> writeSnapshot(std::shared_ptr<PreferencesStore> keepAlive, std::string contents,
                           std::uint64_t revision);

  std::filesystem::path path_;
  nlohmann::json values_;
  std::uint64_t revision_ = 0;         // of the values in memory
  std::uint64_t writtenRevision_ = 0;  // of the values on disk
  std::uint64_t writingRevision_ = 0;  // of the write in flight
  std::optional<SharedTask<void>> write_;
  std::map<std::string, sigc::signal<void()>, std::less<>> changed_;
  WorkerThread files_{"orvane-prefs"};  // every read and write of the file, in order
};

}  // namespace orvane
