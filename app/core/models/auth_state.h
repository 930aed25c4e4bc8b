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

  bool operator==(const AuthState&) const = default;
};

}  // namespace orvane
