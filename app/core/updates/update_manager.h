// UpdateManager: the one state holder of self-update. It looks for a newer release
// silently when the home shell opens and whenever the application returns to the
// foreground (at most once every 24 hours), and on demand from the settings; it keeps
// the release to offer, the version the user chose to ignore and the time of the last
// check. It never downloads anything.
//
// Watchers connect to signalChanged() and read the fields; the update card shows while
// available() is present, the settings' check entry shows when supported() and spins
// while isChecking(), for the silent check as for the explicit one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/state/state_cell.h"
#include "core/updates/release_info.h"

namespace orvane {

class PreferencesStore;
class ServiceContainer;
class UpdateApi;

inline constexpr const char* kIgnoredVersionKey = "update_ignored_version";
inline constexpr const char* kLastCheckKey = "update_last_check";

// Whether this build looks for updates at all.
inline constexpr bool updatesSupported = true;

// The value of "APPIMAGE" when it is set and not empty: the program runs from an AppImage.
std::optional<std::string> readAppImagePath();
// readAppImagePath(), read once.
const std::optional<std::string>& appImagePath();

// What the watchers of self-update show.
struct UpdateOffer {
  std::optional<ReleaseInfo> available;
  std::optional<std::string> ignoredVersion;
  bool isChecking = false;
};

class UpdateManager : public StateCell<UpdateOffer> {
 public:
  // Milliseconds since the Unix epoch.
  using Clock = std::function<std::int64_t()>;
  static std::int64_t systemNow();

  static constexpr std::int64_t kSilentCheckPause = 24LL * 60 * 60 * 1000;

  explicit UpdateManager(ServiceContainer& services);
  // `preferences` may be null: then nothing is read or stored.
  UpdateManager(PreferencesStore* preferences, std::string currentVersion, UpdateApi& api,
                bool supported = updatesSupported, Clock now = &systemNow);

  bool supported() const { return supported_; }
  const std::string& currentVersion() const { return currentVersion_; }
  const std::optional<ReleaseInfo>& available() const { return value().available; }
  const std::optional<std::string>& ignoredVersion() const { return value().ignoredVersion; }
  bool isChecking() const { return value().isChecking; }

  // The silent check: skipped while another runs, without a version, and within 24
  // hours of the last check. Failures end as a diagnostic line; its running state is
  // announced like the explicit check's.
  Task<void> checkOnStartup();
  // The explicit check; `error` at once while another check runs.
  Task<UpdateCheckResult> checkNow();
  // Stops offering the available release and every older one (not a critical one).
  void ignore();
  // True when `version` is not newer than the ignored version.
  bool isIgnored(const std::string& version) const;
  // Stores the current time as the last check, without waiting for the store.
  void saveLastCheck();

 private:
  // Whether the lookup's answer is to be offered.
  bool _isOffered(const std::optional<ReleaseInfo>& release) const;
  bool _checkedRecently() const;
  // Runs the lookup; a failure ends as the diagnostic line and gives false.
  Task<bool> _lookUp(std::optional<ReleaseInfo>& release);

  PreferencesStore* preferences_;
  UpdateApi& api_;
  bool supported_;
  std::string currentVersion_;
  Clock now_;
};

}  // namespace orvane
