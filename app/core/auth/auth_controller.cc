/*
 * Publishes whether a user is signed in and keeps the home-screen panel informed. Construction
 * starts restoring the session, and the outcome of that, of a sign-in or of a sign-out becomes the
 * published state. When the service cannot be reached, the last known user is published as
 * authenticated but offline; a signal from the repository or the network monitor then starts a
 * recheck, one at a time. The coroutines test their lifetime token after suspending, before they
 * touch members again.
 */
#include "core/auth/auth_controller.h"

#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/auth/auth_repository.h"
#include "core/auth/widget_sync.h"
#include "core/service_container.h"
#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

// The name that begins this component's diagnostic lines.
constexpr std::string_view kAuthComponent = "AuthController";

// No answer, a time-out or a server fault: the session could not be checked, not refused.
bool wantsAConnection(const ApiException& error) {
  // A 503 counts as unreachable, as does network_error with any status; a 401 with another code
  // does not, and ends in the signed-out state.
  return error.code() == "network_error" || error.statusCode() >= 500;
}

}  // namespace

AuthController::AuthController(ServiceContainer& services)
    : AuthController(services.get<AuthRepository>(), services.get<WidgetSync>()) {}

AuthController::AuthController(AuthRepository& repository, WidgetSync& widgetSync)
    : repository_(repository), widgetSync_(widgetSync) {
  // The restore runs inline up to its first suspension, so its beginning happens here, before the
  // signals below are connected.
  spawn(_restoreSession(lifetime()));
  serviceReached_ = repository_.signalServiceReached().connect([this] { recheckWhileOffline(); });
  network_ = g_network_monitor_get_default();
  if (network_ != nullptr) {
    networkChanged_ = g_signal_connect(network_, "network-changed",
                                       G_CALLBACK(&AuthController::onNetworkChanged), this);
  }
}

AuthController::~AuthController() {
  serviceReached_.disconnect();
  // The monitor is GLib's shared instance and is not owned here, so only the handler is removed;
  // left connected, it would call into a destroyed object. An id of 0 means nothing was connected.
  if (networkChanged_ != 0) g_signal_handler_disconnect(network_, networkChanged_);
}

Task<void> AuthController::_restoreSession(LifetimeToken alive) {
  std::optional<User> user;
  std::optional<std::string> failure;
  bool offline = false;
  try {
    Task<std::optional<User>> restore = repository_.restoreSession();
    user = co_await std::move(restore);
  } catch (const ApiException& error) {
    failure = error.message();
    offline = wantsAConnection(error);
  } catch (...) {
    // Restoring never fails: any problem means signed out.
  }
  if (!alive) co_return;
  if (offline) {
    user = co_await repository_.lastUser();
    if (!alive) co_return;
  }
  if (!user) {
    restoreFailure_ = std::move(failure);
    publish({AuthStatus::unauthenticated, std::nullopt});
    co_return;
  }
  // The offline flag is set only where failure has just been filled, so the dereference has a
  // value.
  if (offline) debugPrint(kAuthComponent, "sessione non verificata, avvio offline: " + *failure);
  restoreFailure_.reset();
  publish({AuthStatus::authenticated, std::move(user), offline});
  Task<void> announced = announce(alive);
  co_await std::move(announced);
}

Task<void> AuthController::login(std::string email, std::string password) {
  return signIn(repository_.login(std::move(email), std::move(password)), lifetime());
}

Task<void> AuthController::registerAccount(std::string displayName, std::string email,
                                           std::string inviteCode, std::string password) {
  return signIn(repository_.registerAccount(std::move(displayName), std::move(email),
                                            std::move(inviteCode), std::move(password)),
                lifetime());
}

Task<void> AuthController::signIn(Task<AuthSession> call, LifetimeToken alive) {
  // A failed call throws to the caller from here, leaving the published state and restoreFailure_
  // as they were.
  AuthSession session = co_await std::move(call);
  if (!alive) co_return;
  restoreFailure_.reset();
  publish({AuthStatus::authenticated, std::move(session.user)});
  Task<void> announced = announce(alive);
  co_await std::move(announced);
}

Task<void> AuthController::logout() {
  LifetimeToken alive = lifetime();
  // The repository outlives this holder; the sign-out completes even if the holder goes.
  AuthRepository& repository = repository_;
  try {
    Task<void> panel = widgetSync_.onLogout();
    co_await std::move(panel);
  } catch (...) {
    // The panel is a convenience; its failures never block signing out.
  }
  // Reached whether or not the panel call failed; an error from this call goes to the caller, and
  // the signed-out state is then not published.
  Task<void> signOut = repository.logout();
  co_await std::move(signOut);
  if (!alive) co_return;
  restoreFailure_.reset();
  publish({AuthStatus::unauthenticated, std::nullopt});
}

void AuthController::recheckWhileOffline() {
  if (!state().offline || rechecking_) return;
  // Set before the spawn, which runs the recheck inline: if that finished without suspending,
  // setting the flag afterwards would leave it true and block later rechecks.
  rechecking_ = true;
  spawn(_recheckSession(lifetime()));
}

void AuthController::onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self) {
  if (available) static_cast<AuthController*>(self)->recheckWhileOffline();
}

Task<void> AuthController::_recheckSession(LifetimeToken alive) {
  std::optional<User> user;
  bool verdict = true;
  try {
    Task<std::optional<User>> restore = repository_.restoreSession();
    user = co_await std::move(restore);
  } catch (...) {
    // Still out of reach, or failing: the offline state stays until the next answer.
    verdict = false;
  }
  if (!alive) co_return;
  // Cleared after a failed attempt as well, so that the next signal can start another one.
  rechecking_ = false;
  // A sign-out or a sign-in meanwhile already decided.
  if (!verdict || !state().offline) co_return;
  // A normal return without a user is an answer, unlike an exception, and ends the offline
  // session.
  if (!user) {
    publish({AuthStatus::unauthenticated, std::nullopt});
    co_return;
  }
  publish({AuthStatus::authenticated, std::move(user)});
  Task<void> announced = announce(alive);
  co_await std::move(announced);
}

// Tells the home-screen panel about the signed-in user; its failures are ignored.
Task<void> AuthController::announce(LifetimeToken alive) {
  // Checked before the dereference below, which needs a user to be present.
  if (!alive || !state().user) co_return;
  try {
    Task<void> panel = widgetSync_.onAuthenticated(*state().user);
    co_await std::move(panel);
  } catch (...) {
  }
}

}  // namespace orvane
