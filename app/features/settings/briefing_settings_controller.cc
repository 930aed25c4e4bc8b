/*
 * Turns a failed read of the briefing settings into default data plus a flag, instead of an error
 * state. Construction and refetchIfStandingIn() both read through _fetch(), which sets the flag
 * that later decides whether another read is worth starting. save() skips that path: it publishes
 * the service's answer itself and clears the flag.
 */
#include "features/settings/briefing_settings_controller.h"

#include <utility>

#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/service_container.h"
#include "features/settings/settings_repository.h"

namespace orvane {

BriefingSettingsController::BriefingSettingsController(ServiceContainer& services)
    : BriefingSettingsController(services.get<SettingsRepository>()) {}

BriefingSettingsController::BriefingSettingsController(SettingsRepository& repository)
    : repository_(repository) {
  load(_fetch());
}

Task<UserSettings> BriefingSettingsController::_fetch() {
  auto alive = lifetime();
  bool failed = false;
  UserSettings settings;
  try {
    settings = co_await repository_.fetch();
  } catch (const ApiException&) {
    failed = true;
  }
  // The controller may be gone once the read ends, so the member is written only while it lives;
  // the settings returned are local to the coroutine.
  if (alive) standingIn_ = failed;
  co_return settings;
}

void BriefingSettingsController::refetchIfStandingIn() {
  if (!standingIn_ || refetching_ || !value().hasData()) return;
  spawn(_refetch());
}

Task<void> BriefingSettingsController::_refetch() {
  auto alive = lifetime();
  refetching_ = true;
  co_await reload(_fetch());
  if (alive) refetching_ = false;
}

Task<void> BriefingSettingsController::save(std::optional<bool> enabled,
                                            std::optional<std::string> time) {
  auto alive = lifetime();
  UserSettings saved = co_await repository_.update(enabled, std::move(time));
  if (!alive) co_return;
  // A read still running would bring back what this answer replaced.
  beginLoad();
  standingIn_ = false;
  publish(AsyncValue<UserSettings>::data(std::move(saved)));
}

}  // namespace orvane
