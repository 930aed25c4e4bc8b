// Each account's own local copy: one store file per account id, "orvane-<id>.sqlite" beside the
// device's single store of earlier versions ("orvane.sqlite"), so that nothing of one account's
// articles, saved list, feed copy, briefing, translations or deep dives can ever be read for
// another: a query cannot reach a file it was not given. The first account to open its store
// takes the earlier single file over, rows and all, and the values that version kept among the
// preferences (the last briefing, the reader's text size). Signing out closes nothing and
// removes nothing: the copy is there, whole, when the account signs in again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/db/app_database.h"

namespace orvane {

class PreferencesStore;
class ServiceContainer;

class AccountStores {
 public:
  // The preferences' keys whose values earlier versions kept for whoever was signed in.
  static constexpr const char* kTakenOverKeys[] = {"orvane.last_briefing",
                                                   "orvane.reader_text_scale"};

  // The stores sit beside AppDatabase::defaultPath().
  explicit AccountStores(ServiceContainer& services);
  // The stores, and the single file of earlier versions, in `folder`; without one, every
  // store fails.
  AccountStores(ServiceContainer& services, std::optional<std::filesystem::path> folder);
  ~AccountStores();

  // The signed-in account's store; while nobody is signed in, a store without a file, whose
  // every operation fails (what a failed store gives: nothing stored).
  AppDatabase& current();
  // The store of `accountId`, opened by its first statement; it lives for the whole run.
  AppDatabase& of(std::int64_t accountId);

  // "orvane-<id>.sqlite".
  static std::string fileName(std::int64_t accountId);
  // fileName() in the stores' folder; none without one.
  std::optional<std::filesystem::path> pathOf(std::int64_t accountId) const;

 private:
  // The device's single store of earlier versions.
  std::optional<std::filesystem::path> singleFile() const;
  // Moves the values of kTakenOverKeys from the preferences into `store`, once per run.
  void takeOverPreferences(AppDatabase& store);

  ServiceContainer& services_;
  const std::optional<std::filesystem::path> folder_;
  AppDatabase::Notice notice_;
  std::map<std::int64_t, std::unique_ptr<AppDatabase>> stores_;
  AppDatabase signedOut_{std::nullopt};
  bool preferencesTaken_ = false;
};

}  // namespace orvane
