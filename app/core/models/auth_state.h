// The authentication status that decides which screens can be reached.
#pragma once

#include <optional>
#include <string>

#include "core/models/user.h"

namespace orvane {

enum class AuthStatus { unknown, unauthenticated, authenticated };

// "AuthStatus.unknown", "AuthStatus.unauthenticated", "AuthStatus.authenticated".
std::string toString(AuthStatus status);

struct AuthState {
  AuthStatus status = AuthStatus::unknown;
  std::optional<User> user;  // only when authenticated
  // Signed in as the last user the service confirmed, the stored session not yet checked
  // for want of a connection.
  bool offline = false;

  bool operator==(const AuthState&) const = default;
};

}  // namespace orvane
