#include "core/utils/preferences_store.h"

#include <glib.h>

#include <stdexcept>
#include <system_error>

#include "core/utils/diagnostics.h"
#include "core/utils/glib_text.h"

namespace orvane {

namespace {

struct StoreFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs on the store's file thread: the file's contents, or nothing when there is no file.
std::optional<std::string> readContents(std::filesystem::path path) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
    if (g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      g_error_free(error);
      return std::nullopt;
    }
    throw StoreFailure("preferenze non leggibili: " + takeErrorMessage(error));
  }
  std::string text(contents, length);
  g_free(contents);
  return text;
}

// Runs on the store's file thread. The new contents go to a private temporary file that is
// then renamed over `path`, so the file holds the old or the new contents, never a mix.
void writeAtomically(std::filesystem::path path, std::string contents) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  GError* error = nullptr;
  if (!g_file_set_contents_full(path.c_str(), contents.data(), static_cast<gssize>(contents.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    throw StoreFailure("preferenze non salvate: " + takeErrorMessage(error));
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
  std::optional<std::string> contents;
  try {
    contents = co_await runOn(store->files_, &readContents, store->path_);
  } catch (const std::exception& error) {
    debugPrint("Orvane", error.what());
  }
  if (contents) {
    auto values = nlohmann::json::parse(*contents, nullptr, false);
    if (values.is_object()) {
      store->values_ = std::move(values);
    } else {
      debugPrint("Orvane", "preferenze illeggibili, si riparte da zero: " + store->path_.string());
    }
  }
  co_return store;
}

std::optional<std::string> PreferencesStore::getString(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<double> PreferencesStore::getDouble(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

std::optional<long long> PreferencesStore::getInt(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<long long>();
}

std::optional<bool> PreferencesStore::getBool(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end() || !found->is_boolean()) return std::nullopt;
  return found->get<bool>();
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
  return persist(shared_from_this(), ++revision_);
}

Task<void> PreferencesStore::change(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  return persist(shared_from_this(), ++revision_);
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
    co_await runOn(files_, &writeAtomically, path_, std::move(contents));
  } catch (const std::exception& error) {
    debugPrint("Orvane", error.what());
    throw;
  }
  if (revision > writtenRevision_) writtenRevision_ = revision;
}

}  // namespace orvane
