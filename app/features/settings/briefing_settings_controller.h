// BriefingSettingsController: the state holder of the user's briefing settings. It reads
// them when it is built; when the service cannot be reached it holds the default settings
// as data, and reads again on the next refetchIfStandingIn(), so that the defaults never
// stay in place of what the user chose once the service answers again.
#pragma once

#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/models/user.h"
#include "core/state/state_holder.h"

namespace orvane {

class ServiceContainer;
class SettingsRepository;

class BriefingSettingsController : public StateHolder<UserSettings> {
 public:
  // Starts reading at once.
  explicit BriefingSettingsController(ServiceContainer& services);
  explicit BriefingSettingsController(SettingsRepository& repository);

  // Sends only the values given; the service's answer becomes the state. A failure
  // reaches the caller and changes nothing.
  Task<void> save(std::optional<bool> enabled, std::optional<std::string> time);

  // Whether the settings held are the defaults standing in for a failed read.
  bool standingIn() const { return standingIn_; }
  // Reads again, keeping the defaults shown meanwhile, when they stand in for a failed
  // read; one read at a time.
  void refetchIfStandingIn();

 private:
  // The settings, or the defaults (marked standing in) when the service fails.
  Task<UserSettings> _fetch();
  Task<void> _refetch();

  SettingsRepository& repository_;
  bool standingIn_ = false;
  bool refetching_ = false;
};

}  // namespace orvane
