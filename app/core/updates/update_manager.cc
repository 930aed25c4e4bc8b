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

Task<void> storeLastCheck(PreferencesStore* preferences, std::int64_t time) {
  try {
    co_await preferences->setInt(kLastCheckKey, time);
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
  return g_get_real_time() / 1000;
}

UpdateManager::UpdateManager(ServiceContainer& services)
    : UpdateManager(services.preferencesIfGiven(), services.installedVersion(),
                    services.get<BexmoorUpdateApi>()) {}

UpdateManager::UpdateManager(PreferencesStore* preferences, std::string currentVersion,
                             UpdateApi& api, bool supported, Clock now)
    : preferences_(preferences),
      api_(api),
      supported_(supported),
      currentVersion_(std::move(currentVersion)),
      now_(std::move(now)) {
  if (preferences_) ignoredVersion_ = preferences_->getString(kIgnoredVersionKey);
}

bool UpdateManager::isIgnored(const std::string& version) const {
  return ignoredVersion_ && !ignoredVersion_->empty() && !isNewer(version, *ignoredVersion_);
}

bool UpdateManager::_isOffered(const std::optional<ReleaseInfo>& release) const {
  return release && isNewer(release->version, currentVersion_) &&
         (!isIgnored(release->version) || release->critical);
}

bool UpdateManager::_checkedRecently() const {
  if (!preferences_) return false;
  auto last = preferences_->getInt(kLastCheckKey);
  // A time in the future counts as recent: the clock went back, or the value is odd.
  return last && now_() < *last + kSilentCheckPause;
}

Task<bool> UpdateManager::_lookUp(std::optional<ReleaseInfo>& release) {
  try {
    release = co_await api_.fetchLatestRelease();
    co_return true;
  } catch (const std::exception& failure) {
    debugPrint(kUpdateClientComponent,
               std::string("controllo aggiornamenti fallito: ") + failure.what(),
               currentStackTrace());
  }
  co_return false;
}

Task<void> UpdateManager::checkOnStartup() {
  if (!supported_ || isChecking_) co_return;
  if (trimmed(currentVersion_).empty() || _checkedRecently()) co_return;
  auto alive = lifetime_.token();
  isChecking_ = true;
  std::optional<ReleaseInfo> release;
  co_await _lookUp(release);
  if (!alive) co_return;
  isChecking_ = false;
  saveLastCheck();
  if (_isOffered(release)) {
    available_ = std::move(release);
    changed_.emit();
  }
}

Task<UpdateCheckResult> UpdateManager::checkNow() {
  if (!supported_ || trimmed(currentVersion_).empty()) {
    co_return UpdateCheckResult{UpdateCheckStatus::upToDate, std::nullopt};
  }
  if (isChecking_) co_return UpdateCheckResult{UpdateCheckStatus::error, std::nullopt};
  auto alive = lifetime_.token();
  isChecking_ = true;
  changed_.emit();
  std::optional<ReleaseInfo> release;
  bool looked = co_await _lookUp(release);
  if (!alive) co_return UpdateCheckResult{UpdateCheckStatus::error, std::nullopt};
  UpdateCheckResult result{looked ? UpdateCheckStatus::upToDate : UpdateCheckStatus::error,
                           std::nullopt};
  if (release && isNewer(release->version, currentVersion_)) {
    // An ignored version is still the answer to an explicit question; it is only not
    // offered on the card.
    if (_isOffered(release)) available_ = release;
    result = UpdateCheckResult{UpdateCheckStatus::updateAvailable, std::move(release)};
  }
  isChecking_ = false;
  saveLastCheck();
  changed_.emit();
  co_return result;
}

void UpdateManager::ignore() {
  if (!available_ || available_->critical) return;
  ignoredVersion_ = available_->version;
  available_.reset();
  if (preferences_) spawn(preferences_->setString(kIgnoredVersionKey, *ignoredVersion_));
  changed_.emit();
}

void UpdateManager::saveLastCheck() {
  if (preferences_) spawn(storeLastCheck(preferences_, now_()));
}

}  // namespace orvane
