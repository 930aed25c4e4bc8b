#include "core/auth/auth_controller.h"

#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/auth/auth_repository.h"
#include "core/auth/widget_sync.h"
#include "core/service_container.h"

namespace orvane {

AuthController::AuthController(ServiceContainer& services)
    : AuthController(services.get<AuthRepository>(), services.get<WidgetSync>()) {}

AuthController::AuthController(AuthRepository& repository, WidgetSync& widgetSync)
    : repository_(repository), widgetSync_(widgetSync) {
  spawn(_restoreSession(lifetime()));
}

Task<void> AuthController::_restoreSession(LifetimeToken alive) {
  std::optional<User> user;
  std::optional<std::string> failure;
  try {
    Task<std::optional<User>> restore = repository_.restoreSession();
    user = co_await std::move(restore);
  } catch (const ApiException& error) {
    failure = error.message();
  } catch (...) {
    // Restoring never fails: any problem means signed out.
  }
  if (!alive) co_return;
  restoreFailure_ = std::move(failure);
  if (!user) {
    publish({AuthStatus::unauthenticated, std::nullopt});
    co_return;
  }
  publish({AuthStatus::authenticated, std::move(user)});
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
  Task<void> signOut = repository.logout();
  co_await std::move(signOut);
  if (!alive) co_return;
  restoreFailure_.reset();
  publish({AuthStatus::unauthenticated, std::nullopt});
}

// Tells the home-screen panel about the signed-in user; its failures are ignored.
Task<void> AuthController::announce(LifetimeToken alive) {
  if (!alive || !state().user) co_return;
  try {
    Task<void> panel = widgetSync_.onAuthenticated(*state().user);
    co_await std::move(panel);
  } catch (...) {
  }
}

}  // namespace orvane
