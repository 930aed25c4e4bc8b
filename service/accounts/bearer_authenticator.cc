/*
 * Turns the Authorization header into the owner of a session: it strips the scheme, asks the
 * session store about the token and gives each kind of refusal its own 401 code.
 */
#include "accounts/bearer_authenticator.h"

#include <glib.h>

#include "http/api_error.h"
#include "text/unicode_text.h"

namespace orvane::service {

SessionOwner authenticateBearer(SessionStore& sessions, const Request& request) {
  constexpr std::string_view scheme = "bearer ";
  std::string header = trimWhiteSpace(request.authorization);
  // The scheme includes its space and matches in either case. As the header is trimmed, "Bearer "
  // alone shrinks to 6 characters against 7 and counts as no token.
  bool hasScheme = header.size() > scheme.size() &&
                   g_ascii_strncasecmp(header.c_str(), scheme.data(), scheme.size()) == 0;
  if (!hasScheme) {
    throw ApiError(401, "unauthorized", "Accesso richiesto. Effettua l'accesso.");
  }
  AccessResult result = sessions.checkAccess(trimWhiteSpace(header.substr(scheme.size())));
  switch (result.check) {
    case AccessCheck::valid:
      return result.owner;
    case AccessCheck::expired:
      throw ApiError(401, "token_expired", "Sessione scaduta. Effettua di nuovo l'accesso.");
    case AccessCheck::unknown:
      break;
  }
  throw ApiError(401, "invalid_token", "Sessione non valida. Effettua di nuovo l'accesso.");
}

}  // namespace orvane::service
