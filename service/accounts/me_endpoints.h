// GET /me and PATCH /me/settings, for the signed-in caller.
#pragma once

#include "accounts/account_services.h"
#include "http/router.h"

namespace orvane::service {

void addMeEndpoints(Router& router, AccountServices& accounts);

}  // namespace orvane::service
