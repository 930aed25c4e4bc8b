// POST /auth/register, /auth/login, /auth/refresh (no token needed) and
// POST /auth/logout (token needed).
#pragma once

#include "accounts/account_services.h"
#include "http/router.h"

namespace orvane::service {

void addAuthEndpoints(Router& router, AccountServices& accounts);

}  // namespace orvane::service
