// GET /topics (the caller's followed and trending topics) and PUT and DELETE
// /topics/{slug}/follow.
#pragma once

#include "content/content_services.h"
#include "http/router.h"

namespace orvane::service {

void addTopicEndpoints(Router& router, ContentServices& content);

}  // namespace orvane::service
