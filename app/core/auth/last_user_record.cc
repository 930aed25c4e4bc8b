/*
 * Keeps one user as JSON text in a single file. load(), save() and remove() hand the blocking file
 * work to the free functions below through files_, so the caller awaits it instead of stalling on
 * the disk, and a record without a path finishes at once.
 */
#include "core/auth/last_user_record.h"

#include <exception>
#include <string>

#include "core/db/app_database.h"
#include "core/utils/atomic_file.h"
#include "core/utils/diagnostics.h"
#include "core/utils/small_file.h"

namespace orvane {

namespace {

constexpr std::string_view kComponent = "LastUserRecord";

std::optional<std::filesystem::path> besideTheStores() {
  auto store = AppDatabase::defaultPath();
  if (!store) return std::nullopt;
  return store->parent_path() / LastUserRecord::kFileName;
}

// These run on the record's thread.

std::optional<User> readUser(std::filesystem::path file) {
  std::optional<std::string> text;
  try {
    text = readSmallFile(file, LastUserRecord::kMaxFileBytes);
  } catch (const SmallFileError& error) {
    debugPrint(kComponent, std::string("utente non letto: ") + error.what());
  }
  if (!text) return std::nullopt;
  // With exceptions off, broken text parses to a discarded value, which is not an object, so the
  // next check covers a cut-off file as well as an array or a bare number.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  try {
    return User::fromJson(json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void writeUser(std::filesystem::path file, std::string contents) {
  if (auto failure = writeFileAtomically(file, contents)) {
    debugPrint(kComponent, "utente non salvato: " + *failure);
  }
}

void removeUser(std::filesystem::path file) {
  std::error_code failure;
  // A file that is already absent is no failure here, so removing twice stays quiet.
  std::filesystem::remove(file, failure);
  if (failure) debugPrint(kComponent, "utente non rimosso: " + failure.message());
}

}  // namespace

LastUserRecord::LastUserRecord(ServiceContainer&) : LastUserRecord(besideTheStores()) {}

LastUserRecord::LastUserRecord(std::optional<std::filesystem::path> file)
    : file_(std::move(file)) {}

Task<std::optional<User>> LastUserRecord::load() {
  if (!file_) co_return std::nullopt;
  co_return co_await runOn(files_, &readUser, *file_);
}

Task<void> LastUserRecord::save(User user) {
  if (!file_) co_return;
  // The JSON text is made before the hand-over, so the worker gets finished text and no User.
  co_await runOn(files_, &writeUser, *file_, user.toJson().dump());
}

Task<void> LastUserRecord::remove() {
  if (!file_) co_return;
  co_await runOn(files_, &removeUser, *file_);
}

}  // namespace orvane
