// Resolves "Authorization: Bearer <access token>" to the caller's session.
#pragma once

#include "http/request.h"
#include "store/session_store.h"

namespace orvane::service {

// Throws ApiError 401 ("unauthorized" without a token, "token_expired" for an expired
// one, "invalid_token" for any other).
SessionOwner authenticateBearer(SessionStore& sessions, const Request& request);

}  // namespace orvane::service
