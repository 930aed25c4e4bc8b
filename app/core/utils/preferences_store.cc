#include "core/utils/preferences_store.h"

#include <glib.h>

#include <stdexcept>

#include "core/models/json_read.h"
#include "core/utils/atomic_file.h"
#include "core/utils/diagnostics.h"
#include "core/utils/small_file.h"

namespace orvane {

namespace {

struct StoreFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs on the store's file thread: the stored values, none when there is no file, and a
// discarded value when the file holds no JSON object or is larger than kMaxFileBytes (it
// is not read further, so a huge file cannot hold up the start).
std::optional<nlohmann::json> readValues(std::filesystem::path path) {
  std::optional<std::string> text;
  try {
    text = readSmallFile(path, PreferencesStore::kMaxFileBytes);
  } catch (const SmallFileTooLarge&) {
    return nlohmann::json(nlohmann::json::value_t::discarded);
  } catch (const SmallFileError& error) {
    throw StoreFailure(std::string("preferenze non leggibili: ") + error.what());
  }
  if (!text) return std::nullopt;
  auto values = nlohmann::json::parse(*text, nullptr, false);
  if (!values.is_object()) return nlohmann::json(nlohmann::json::value_t::discarded);
  return values;
}

// Runs on the store's file thread.
void writeValues(std::filesystem::path path, std::string contents) {
  if (auto failure = writeFileAtomically(path, contents)) {
    throw StoreFailure("preferenze non salvate: " + *failure);
  }
}

}  // namespace

std::filesystem::path PreferencesStore::defaultPath() {
  return std::filesystem::path(g_get_user_config_dir()) / "orvane" / "preferences.json";
}

PreferencesStore::PreferencesStore(std::filesystem::path path, nlohmann::json values)
    : path_(std::move(path)), values_(std::move(values)) {}

Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open(std::filesystem::path path) {
  auto store = std::make_shared<PreferencesStore>(std::move(path), nlohmann::json::object());
  std::optional<nlohmann::json> values;
  try {
    values = co_await runOn(store->files_, &readValues, store->path_);
  } catch (const std::exception& error) {
    debugPrint(component::kOrvane, error.what());
  }
  if (values && values->is_object()) {
    store->values_ = std::move(*values);
  } else if (values) {
    debugPrint(component::kOrvane,
               "preferenze illeggibili, si riparte da zero: " + store->path_.string());
  }
  co_return store;
}

std::optional<std::string> PreferencesStore::getString(const std::string& key) const {
  return lenientText(values_, key.c_str());
}

std::optional<double> PreferencesStore::getDouble(const std::string& key) const {
  return lenientNumber(values_, key.c_str());
}

std::optional<long long> PreferencesStore::getInt(const std::string& key) const {
  return lenientInteger(values_, key.c_str());
}

std::optional<bool> PreferencesStore::getBool(const std::string& key) const {
  return lenientFlag(values_, key.c_str());
}

// Not coroutines: the key is used before they return, and the change is in memory at
// once, however late the returned task is awaited.
Task<void> PreferencesStore::setString(const std::string& key, std::string value) {
  return change(key, std::move(value));
}
Task<void> PreferencesStore::setDouble(const std::string& key, double value) {
  return change(key, value);
}
Task<void> PreferencesStore::setInt(const std::string& key, long long value) {
  return change(key, value);
}
Task<void> PreferencesStore::setBool(const std::string& key, bool value) {
  return change(key, value);
}

Task<void> PreferencesStore::remove(const std::string& key) {
  // Without such a key nothing needs writing: revision 0 is always on disk.
  if (values_.erase(key) == 0) return persist(shared_from_this(), 0);
  announce(key);
  return persist(shared_from_this(), ++revision_);
}

Task<void> PreferencesStore::change(const std::string& key, nlohmann::json value) {
  auto& stored = values_[key];
  const bool changed = stored != value;
  stored = std::move(value);
  if (changed) announce(key);
  return persist(shared_from_this(), ++revision_);
}

void PreferencesStore::announce(const std::string& key) {
  if (auto found = changed_.find(key); found != changed_.end()) found->second.emit();
}

// Waits until the values of revision `wanted` are on disk. One write runs at a time;
// whoever finds the disk behind once the running write settles starts the next one,
// with everything changed meanwhile.
Task<void> PreferencesStore::persist(std::shared_ptr<PreferencesStore> keepAlive,
                                     std::uint64_t wanted) {
  while (writtenRevision_ < wanted) {
    if (!write_ || write_->settled()) {
      writingRevision_ = revision_;
      write_.emplace(writeSnapshot(
          keepAlive, values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
          revision_));
    }
    SharedTask<void> running = *write_;
    const std::uint64_t covers = writingRevision_;
    try {
      co_await running;
    } catch (...) {
      if (covers >= wanted) throw;
    }
  }
}

// `keepAlive` holds the store until the write is done, whoever still waits for it.
Task<void> PreferencesStore::writeSnapshot(
    [[maybe_unused]] std::shared_ptr<PreferencesStore> keepAlive, std::string contents,
    std::uint64_t revision) {
  try {
    co_await runOn(files_, &writeValues, path_, std::move(contents));
  } catch (const std::exception& error) {
    debugPrint(component::kOrvane, error.what());
    throw;
  }
  if (revision > writtenRevision_) writtenRevision_ = revision;
}

}  // namespace orvane
