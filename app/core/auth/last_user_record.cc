#include "core/auth/last_user_record.h"

#include <glib.h>

#include <string>

#include "core/db/app_database.h"
#include "core/utils/atomic_file.h"
#include "core/utils/diagnostics.h"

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
  if (auto failure = writeFileAtomically(*file_, user.toJson().dump())) {
    debugPrint(kComponent, "utente non salvato: " + *failure);
  }
}

void LastUserRecord::remove() const {
  if (!file_) return;
  std::error_code failure;
  std::filesystem::remove(*file_, failure);
  if (failure) debugPrint(kComponent, "utente non rimosso: " + failure.message());
}

}  // namespace orvane
