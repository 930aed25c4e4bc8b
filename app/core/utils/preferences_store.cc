#include "core/utils/preferences_store.h"

#include <glib.h>

#include "core/async/main_loop.h"
#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

struct GioFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string takeMessage(GError* error) {
  std::string message = error->message != nullptr ? error->message : "errore sconosciuto";
  g_error_free(error);
  return message;
}

}  // namespace

std::filesystem::path PreferencesStore::defaultPath() {
  return std::filesystem::path(g_get_user_config_dir()) / "orvane" / "preferences.json";
}

PreferencesStore::PreferencesStore(std::filesystem::path path, nlohmann::json values)
    : path_(std::move(path)), values_(std::move(values)) {}

Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open(std::filesystem::path path) {
  GFile* file = g_file_new_for_path(path.c_str());
  AsyncResult loaded = co_await gioCall([file](GAsyncReadyCallback done, gpointer data) {
    g_file_load_contents_async(file, nullptr, done, data);
  });
  char* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  bool ok = g_file_load_contents_finish(file, loaded.get(), &contents, &length, nullptr, &error);
  g_object_unref(file);

  nlohmann::json values = nlohmann::json::object();
  if (ok) {
    values = nlohmann::json::parse(contents, contents + length, nullptr, false);
    g_free(contents);
    if (!values.is_object()) {
      debugPrint("Orvane", "preferenze illeggibili, si riparte da zero: " + path.string());
      values = nlohmann::json::object();
    }
  } else {
    bool missing = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND);
    std::string message = takeMessage(error);
    if (!missing) debugPrint("Orvane", "preferenze non leggibili: " + message);
  }
  co_return std::make_shared<PreferencesStore>(std::move(path), std::move(values));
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

Task<void> PreferencesStore::setString(const std::string& key, std::string value) {
  return set(key, std::move(value));
}
Task<void> PreferencesStore::setDouble(const std::string& key, double value) {
  return set(key, value);
}
Task<void> PreferencesStore::setInt(const std::string& key, long long value) {
  return set(key, value);
}
Task<void> PreferencesStore::setBool(const std::string& key, bool value) {
  return set(key, value);
}

Task<void> PreferencesStore::remove(const std::string& key) {
  auto keepAlive = shared_from_this();
  if (values_.erase(key) == 0) co_return;
  ++revision_;
  co_await persist();
}

Task<void> PreferencesStore::set(const std::string& key, nlohmann::json value) {
  auto keepAlive = shared_from_this();
  values_[key] = std::move(value);
  ++revision_;
  co_await persist();
}

// Waits until the values of the current revision are on disk. One write runs at a time;
// whoever finds the disk behind once the running write settles starts the next one,
// with everything changed meanwhile.
Task<void> PreferencesStore::persist() {
  const std::uint64_t wanted = revision_;
  while (writtenRevision_ < wanted) {
    if (!write_ || write_->settled()) {
      writingRevision_ = revision_;
      write_.emplace(writeSnapshot(
          values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), revision_));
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

Task<void> PreferencesStore::writeSnapshot(std::string contents, std::uint64_t revision) {
  auto keepAlive = shared_from_this();
  std::error_code ignored;
  // Synchronous, but only ever creates one or two folders once per user.
  std::filesystem::create_directories(path_.parent_path(), ignored);
  GFile* file = g_file_new_for_path(path_.c_str());
  AsyncResult replaced = co_await gioCall([&](GAsyncReadyCallback done, gpointer data) {
    g_file_replace_contents_async(file, contents.data(), contents.size(), nullptr, FALSE,
                                  G_FILE_CREATE_PRIVATE, nullptr, done, data);
  });
  GError* error = nullptr;
  bool ok = g_file_replace_contents_finish(file, replaced.get(), nullptr, &error);
  g_object_unref(file);
  if (!ok) {
    std::string message = takeMessage(error);
    debugPrint("Orvane", "preferenze non salvate: " + message);
    throw GioFailure("preferenze non salvate: " + message);
  }
  if (revision > writtenRevision_) writtenRevision_ = revision;
}

}  // namespace orvane
