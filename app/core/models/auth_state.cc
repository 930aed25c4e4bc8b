/*
 * Turns an authentication status into fixed text; a value outside the three enumerators reads as
 * unknown.
 */
#include "core/models/auth_state.h"

namespace orvane {

std::string toString(AuthStatus status) {
  switch (status) {
    case AuthStatus::unknown:
      return "AuthStatus.unknown";
    case AuthStatus::unauthenticated:
      return "AuthStatus.unauthenticated";
    case AuthStatus::authenticated:
      return "AuthStatus.authenticated";
  }
  return "AuthStatus.unknown";
}

}  // namespace orvane
