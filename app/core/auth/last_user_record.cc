#include "core/auth/last_user_record.h"

#include <glib.h>

#include <string>

#include "core/db/app_database.h"
#include "core/utils/diagnostics.h"
#include "core/utils/glib_text.h"

namespace orvane {

namespace {

constexpr std::string_view kComponent = "LastUserRecord";

std::optional<std::filesystem::path> besideTheStore() {
  auto store = AppDatabase::defaultPath();
  if (!store) return std::nullopt;
  return store->parent_path() / LastUserRecord::kFileName;
}

}  // namespace

LastUserRecord::LastUserRecord(ServiceContainer&) : LastUserRecord(besideTheStore()) {}

LastUserRecord::LastUserRecord(std::optional<std::filesystem::path> file)
    : file_(std::move(file)) {}

std::optional<User> LastUserRecord::load() const {
  if (!file_) return std::nullopt;
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file_->c_str(), &contents, &length, nullptr)) return std::nullopt;
  std::string text(contents, length);
  g_free(contents);
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  try {
    return User::fromJson(json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void LastUserRecord::save(const User& user) const {
  if (!file_) return;
  std::error_code ignored;
  std::filesystem::create_directories(file_->parent_path(), ignored);
  std::string text = user.toJson().dump();
  GError* error = nullptr;
  // Renamed into place: the file holds the old record or the new one, never a mix.
  if (!g_file_set_contents_full(file_->c_str(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    debugPrint(kComponent, "utente non salvato: " + takeErrorMessage(error));
  }
}

void LastUserRecord::remove() const {
  if (!file_) return;
  std::error_code failure;
  std::filesystem::remove(*file_, failure);
  if (failure) debugPrint(kComponent, "utente non rimosso: " + failure.message());
}

}  // namespace orvane
