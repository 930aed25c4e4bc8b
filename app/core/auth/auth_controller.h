// Holds the authentication state that decides which screens can be reached. Created on
// first use in the state unknown, it restores the previous session at once; sign-in,
// registration and sign-out move it between signed out and signed in.
//
// A restore that fails for want of a connection (no answer, a time-out, a server fault)
// signs in offline as the last user the service confirmed, when there is one, so that the
// local copy stays readable. The session is checked again as soon as the service answers
// a request or the desktop reports a network: a refusal then signs out, a success ends
// the offline state.
#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/auth_state.h"
#include "core/state/state_cell.h"

namespace orvane {

class AuthRepository;
class ServiceContainer;
class WidgetSync;

class AuthController : public StateCell<AuthState> {
 public:
  explicit AuthController(ServiceContainer& services);
  AuthController(AuthRepository& repository, WidgetSync& widgetSync);
  ~AuthController();

  const AuthState& state() const { return value(); }
  // Why the last restore could not reach a verdict (the service out of reach or failing,
  // the session kept for the next start), for the sign-in screen; none otherwise, and
  // none again after a sign-in or sign-out.
  const std::optional<std::string>& restoreFailure() const { return restoreFailure_; }

  // Failures (ApiException, or another error for a malformed answer) reach the caller;
  // the state then stays as it was.
  Task<void> login(std::string email, std::string password);
  Task<void> registerAccount(std::string displayName, std::string email, std::string inviteCode,
                             std::string password);
  // Clears the local session and signs out at once; the service is told in the
  // background.
  Task<void> logout();

 private:
  Task<void> _restoreSession(LifetimeToken alive);
  // Runs the restore again while offline, once at a time.
  void recheckWhileOffline();
  Task<void> _recheckSession(LifetimeToken alive);
  static void onNetworkChanged(GNetworkMonitor* monitor, gboolean available, gpointer self);
  Task<void> signIn(Task<AuthSession> call, LifetimeToken alive);
  Task<void> announce(LifetimeToken alive);

  AuthRepository& repository_;
  WidgetSync& widgetSync_;
  // Set before the state it explains is published.
  std::optional<std::string> restoreFailure_;
  bool rechecking_ = false;
  sigc::connection serviceReached_;
  // The desktop's monitor, owned by GIO.
  GNetworkMonitor* network_ = nullptr;
  gulong networkChanged_ = 0;
};

}  // namespace orvane
