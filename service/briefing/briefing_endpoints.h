// GET and POST /briefings/today, GET /briefings/{id} and GET /briefings (the archive),
// for the signed-in caller. Today's briefing exists from the caller's briefing time in
// the caller's time zone: before it, a 404 names the time in "expected_at"; after it,
// the first request prepares it. POST prepares it at once.
#pragma once

#include "briefing/briefing_services.h"
#include "http/router.h"

namespace orvane::service {

void addBriefingEndpoints(Router& router, BriefingServices& services);

}  // namespace orvane::service
