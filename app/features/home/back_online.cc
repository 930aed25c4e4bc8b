/*
 * Reloads the feed and the saved list when the authentication state goes from offline to online
 * with an authenticated session. Each change is compared with the offline flag remembered from the
 * previous one, and the reloads run detached.
 */
#include "features/home/back_online.h"

#include "core/async/spawn.h"
#include "core/auth/auth_controller.h"
#include "core/service_container.h"
#include "features/feed/feed_controller.h"
#include "features/saved/saved_controller.h"

namespace orvane {

namespace {

template <typename Holder>
void reloadIfOffline(ServiceContainer& services) {
  auto& holder = services.get<Holder>();
  const auto* shown = holder.value().valueOrNull();
  // A holder without a value is left alone, as is a list not marked offline.
  if (shown != nullptr && shown->isOffline) spawn(holder.refresh());
}

}  // namespace

BackOnline::BackOnline(ServiceContainer& services)
    : services_(services),
      auth_(services.get<AuthController>()),
      wasOffline_(auth_.state().offline) {
  changed_ = auth_.signalChanged().connect(sigc::mem_fun(*this, &BackOnline::onAuthChanged));
}

BackOnline::~BackOnline() {
  changed_.disconnect();
}

void BackOnline::onAuthChanged() {
  const AuthState& state = auth_.state();
  bool confirmed = wasOffline_ && !state.offline && state.status == AuthStatus::authenticated;
  // Updated before the return below, so a further online notification does not reload again.
  wasOffline_ = state.offline;
  if (!confirmed) return;
  reloadIfOffline<FeedController>(services_);
  reloadIfOffline<SavedController>(services_);
}

}  // namespace orvane
