/*
 * Decides whether a newer release exists and whether the user is offered it. Both checks claim the
 * shared isChecking flag, await _lookUp(), then store the check time and publish the outcome in
 * one update of the StateCell; they differ in their guards and in whether the caller gets an
 * answer. The ignored version is read from the preferences at construction and kept in the state
 * from then on.
 */
#include "core/updates/update_manager.h"

#include <glib.h>

#include <cstdlib>
#include <utility>

#include "core/async/spawn.h"
#include "core/service_container.h"
#include "core/updates/semver.h"
#include "core/updates/update_api.h"
#include "core/utils/diagnostics.h"
#include "core/utils/preferences_store.h"

namespace orvane {

// The names that begin this component's diagnostic lines.
constexpr std::string_view kUpdateManagerComponent = "UpdateManager";
constexpr std::string_view kUpdateClientComponent = "UpdateClient";

namespace {

// Runs detached, so a failure is logged here, where nobody awaits it. It holds no reference to the
// manager, but the store must live until the write ends.
Task<void> storeLastCheck(PreferencesStore* preferences, std::int64_t time) {
  try {
    Task<void> store = preferences->setInt(kLastCheckKey, time);
    co_await std::move(store);
  } catch (const std::exception& failure) {
    debugPrint(kUpdateManagerComponent,
               std::string("impossibile salvare il controllo: ") + failure.what());
  }
}

}  // namespace

std::optional<std::string> readAppImagePath() {
  const char* value = std::getenv("APPIMAGE");
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

const std::optional<std::string>& appImagePath() {
  static const std::optional<std::string> path = readAppImagePath();
  return path;
}

std::int64_t UpdateManager::systemNow() {
  // GLib gives microseconds: 5000000 becomes 5000 ms.
  return g_get_real_time() / 1000;
}

UpdateManager::UpdateManager(ServiceContainer& services)
    : UpdateManager(services.preferencesIfGiven(), services.installedVersion(),
                    services.get<BexmoorUpdateApi>()) {}

// The ignored version is read through the parameter because the base is initialised before
// preferences_. The store and the API are not owned and must outlive the manager.
UpdateManager::UpdateManager(PreferencesStore* preferences, std::string currentVersion,
                             UpdateApi& api, bool supported, Clock now)
    : StateCell({.ignoredVersion =
                     preferences ? preferences->getString(kIgnoredVersionKey) : std::nullopt}),
      preferences_(preferences),
      api_(api),
      supported_(supported),
      currentVersion_(std::move(currentVersion)),
      now_(std::move(now)) {}

// With "1.9.0" ignored, 1.8.5 and 1.9.0 are ignored and 2.0.0 is not. An empty stored value
// ignores nothing.
bool UpdateManager::isIgnored(const std::string& version) const {
  const std::optional<std::string>& ignored = ignoredVersion();
  return ignored && !ignored->empty() && !isNewer(version, *ignored);
}

// A critical release gets past the ignored version, yet must still be newer than the installed
// one.
bool UpdateManager::_isOffered(const std::optional<ReleaseInfo>& release) const {
  return release && isNewer(release->version, currentVersion_) &&
         (!isIgnored(release->version) || release->critical);
}

bool UpdateManager::_checkedRecently() const {
  if (!preferences_) return false;
  // The pause is 86400000 ms, so a check stored at 1000 is recent up to 86400999 and no longer at
  // 86401000. With no stored time the check goes ahead.
  auto last = preferences_->getInt(kLastCheckKey);
  // A time in the future counts as recent: the clock went back, or the value is odd.
  return last && now_() < *last + kSilentCheckPause;
}

// `release` refers to a local of the awaiting check and stays empty on failure. A failure must not
// escape, or the check would not get to clear isChecking.
Task<bool> UpdateManager::_lookUp(std::optional<ReleaseInfo>& release) {
  try {
    Task<std::optional<ReleaseInfo>> lookup = api_.fetchLatestRelease();
    release = co_await std::move(lookup);
    co_return true;
  } catch (const std::exception& failure) {
    debugPrint(kUpdateClientComponent,
               std::string("controllo aggiornamenti fallito: ") + failure.what(),
               currentStackTrace());
  }
  co_return false;
}

Task<void> UpdateManager::checkOnStartup() {
  if (!supported_ || isChecking()) co_return;
  if (trimmed(currentVersion_).empty() || _checkedRecently()) co_return;
  // Taken before the first suspension: the manager may be destroyed during the lookup, and then no
  // member may be touched.
  auto alive = lifetime();
  // Silent towards the user, not towards the watchers: the settings' check entry is
  // disabled and spins for it, so a manual check never collides with it.
  update([](UpdateOffer& offer) { offer.isChecking = true; });
  std::optional<ReleaseInfo> release;
  Task<bool> lookUp = _lookUp(release);
  co_await std::move(lookUp);
  if (!alive) co_return;
  // Stored after a failed lookup too, so that one also starts the 24-hour pause.
  saveLastCheck();
  const bool offered = _isOffered(release);
  update([&](UpdateOffer& offer) {
    if (offered) offer.available = std::move(release);
    offer.isChecking = false;
  });
}

Task<UpdateCheckResult> UpdateManager::checkNow() {
  if (!supported_ || trimmed(currentVersion_).empty()) {
    co_return UpdateCheckResult{UpdateCheckStatus::upToDate, std::nullopt};
  }
  if (isChecking()) co_return UpdateCheckResult{UpdateCheckStatus::error, std::nullopt};
  auto alive = lifetime();
  update([](UpdateOffer& offer) { offer.isChecking = true; });
  std::optional<ReleaseInfo> release;
  Task<bool> lookUp = _lookUp(release);
  bool looked = co_await std::move(lookUp);
  if (!alive) co_return UpdateCheckResult{UpdateCheckStatus::error, std::nullopt};
  UpdateCheckResult result{looked ? UpdateCheckStatus::upToDate : UpdateCheckStatus::error,
                           std::nullopt};
  // An ignored version is still the answer to an explicit question; it is only not
  // offered on the card.
  const bool offered = _isOffered(release);
  if (release && isNewer(release->version, currentVersion_)) {
    // Copied into the result here, because the update below may move `release` away.
    result = UpdateCheckResult{UpdateCheckStatus::updateAvailable, release};
  }
  saveLastCheck();
  update([&](UpdateOffer& offer) {
    if (offered) offer.available = std::move(release);
    offer.isChecking = false;
  });
  co_return result;
}

void UpdateManager::ignore() {
  if (!available() || available()->critical) return;
  // A copy, since the update below resets the release that holds the string.
  const std::string version = available()->version;
  // Stored first, so that a watcher reading the preferences finds the version there.
  if (preferences_) spawn(preferences_->setString(kIgnoredVersionKey, version));
  update([&](UpdateOffer& offer) {
    offer.ignoredVersion = version;
    offer.available.reset();
  });
}

void UpdateManager::saveLastCheck() {
  if (preferences_) spawn(storeLastCheck(preferences_, now_()));
}

}  // namespace orvane
