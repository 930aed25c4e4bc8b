/*
 * Hands out one AppDatabase per account id, made on the first request and held in stores_ from
 * then on. current() reads the authentication state on each call, so it follows sign-ins and
 * sign-outs without being told. The first store made in a run also receives the values left in the
 * preferences, through a background task that of() does not wait for.
 */
#include "core/db/account_stores.h"

#include <exception>
#include <string>
#include <utility>

#include "core/async/spawn.h"
#include "core/auth/auth_controller.h"
#include "core/service_container.h"
#include "core/ui/transient_messages.h"
#include "core/utils/diagnostics.h"
#include "core/utils/preferences_store.h"

namespace orvane {

namespace {

constexpr std::string_view kComponent = "AccountStores";

// Once the store holds them, the preferences forget them; a failed write leaves them there for
// the next start.
Task<void> moveValues(AppDatabase& store, PreferencesStore& preferences,
                      std::map<std::string, nlohmann::json> values) {
  try {
    // A key the store already holds keeps its value, so repeating the move after a failed removal
    // overwrites nothing newer.
    co_await store.keepMissingValues(values);
  } catch (const std::exception& error) {
    debugPrint(kComponent, std::string("valori non ripresi: ") + error.what());
    co_return;
  }
  for (const auto& entry : values) {
    try {
      co_await preferences.remove(entry.first);
    } catch (const std::exception& error) {
      debugPrint(kComponent, std::string("preferenza non tolta: ") + error.what());
    }
  }
}

std::optional<std::filesystem::path> folderOfTheSingleFile() {
  auto single = AppDatabase::defaultPath();
  if (!single) return std::nullopt;
  return single->parent_path();
}

}  // namespace

AccountStores::AccountStores(ServiceContainer& services)
    : AccountStores(services, folderOfTheSingleFile()) {}

// The messages exist before the stores, so that they outlive them.
AccountStores::AccountStores(ServiceContainer& services,
                             std::optional<std::filesystem::path> folder)
    : services_(services),
      folder_(std::move(folder)),
      notice_([&messages = services.get<TransientMessages>()](const std::string& text) {
        messages.show(text);
      }) {}

AccountStores::~AccountStores() = default;

AppDatabase& AccountStores::current() {
  const AuthState& state = services_.get<AuthController>().state();
  // A reference obtained earlier still leads to the earlier account's store, so ask again after
  // the account changes.
  if (state.status != AuthStatus::authenticated || !state.user) return signedOut_;
  return of(state.user->id);
}

AppDatabase& AccountStores::of(std::int64_t accountId) {
  if (auto found = stores_.find(accountId); found != stores_.end()) return *found->second;
  // Each store is offered the single file, but the first to open without a file of its own takes
  // it by renaming, so later ones find none.
  auto& store =
      *stores_
           .emplace(accountId, std::make_unique<AppDatabase>(pathOf(accountId), notice_,
                                                             AppDatabase::OpenHook{}, singleFile()))
           .first->second;
  takeOverPreferences(store);
  return store;
}

std::string AccountStores::fileName(std::int64_t accountId) {
  return "orvane-" + std::to_string(accountId) + ".sqlite";
}

std::optional<std::filesystem::path> AccountStores::pathOf(std::int64_t accountId) const {
  if (!folder_) return std::nullopt;
  return *folder_ / fileName(accountId);
}

std::optional<std::filesystem::path> AccountStores::singleFile() const {
  if (!folder_) return std::nullopt;
  return *folder_ / AppDatabase::kSingleFileName;
}

void AccountStores::takeOverPreferences(AppDatabase& store) {
  if (preferencesTaken_) return;
  // Set before the work starts, so that a second account in the same run never receives these
  // values, even when the move fails.
  preferencesTaken_ = true;
  PreferencesStore* preferences = services_.preferencesIfGiven();
  if (preferences == nullptr) return;
  std::map<std::string, nlohmann::json> values;
  for (const char* key : kTakenOverKeys) {
    try {
      // A number stays a JSON number, 1.25 rather than "1.25"; text is tried only when the key
      // gives no number.
      if (auto number = preferences->getDouble(key)) {
        values.emplace(key, *number);
      } else if (auto text = preferences->getString(key)) {
        values.emplace(key, *text);
      }
    } catch (const std::exception& error) {
      debugPrint(kComponent, std::string("preferenza illeggibile: ") + error.what());
    }
  }
  // The map moves into the task, which may outlast this call; the store it refers to stays in
  // stores_.
  if (!values.empty()) spawn(moveValues(store, *preferences, std::move(values)));
}

}  // namespace orvane
