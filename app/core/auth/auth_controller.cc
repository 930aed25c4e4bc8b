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
  spawn(_restoreSession(lifetime_.token()));
}

Task<void> AuthController::_restoreSession(LifetimeToken alive) {
  std::optional<User> user;
  std::optional<std::string> failure;
  try {
    user = co_await repository_.restoreSession();
  } catch (const ApiException& error) {
    failure = error.message();
  } catch (...) {
    // Restoring never fails: any problem means signed out.
  }
  if (!alive) co_return;
  restoreFailure_ = std::move(failure);
  if (!user) {
    setState({AuthStatus::unauthenticated, std::nullopt});
    co_return;
  }
  setState({AuthStatus::authenticated, std::move(user)});
  co_await announce(alive);
}

Task<void> AuthController::login(std::string email, std::string password) {
  return signIn(repository_.login(std::move(email), std::move(password)), lifetime_.token());
}

Task<void> AuthController::registerAccount(std::string displayName, std::string email,
                                           std::string inviteCode, std::string password) {
  return signIn(repository_.registerAccount(std::move(displayName), std::move(email),
                                            std::move(inviteCode), std::move(password)),
                lifetime_.token());
}

Task<void> AuthController::signIn(Task<AuthSession> call, LifetimeToken alive) {
  AuthSession session = co_await std::move(call);
  if (!alive) co_return;
  restoreFailure_.reset();
  setState({AuthStatus::authenticated, std::move(session.user)});
  co_await announce(alive);
}

Task<void> AuthController::logout() {
  LifetimeToken alive = lifetime_.token();
  // The repository outlives this holder; the sign-out completes even if the holder goes.
  AuthRepository& repository = repository_;
  try {
    co_await widgetSync_.onLogout();
  } catch (...) {
    // The panel is a convenience; its failures never block signing out.
  }
  co_await repository.logout();
  if (!alive) co_return;
  restoreFailure_.reset();
  setState({AuthStatus::unauthenticated, std::nullopt});
}

// Tells the home-screen panel about the signed-in user; its failures are ignored.
Task<void> AuthController::announce(LifetimeToken alive) {
  if (!alive || !state_.user) co_return;
  try {
    co_await widgetSync_.onAuthenticated(*state_.user);
  } catch (...) {
  }
}

void AuthController::setState(AuthState state) {
  state_ = std::move(state);
  changed_.emit();
}

}  // namespace orvane
