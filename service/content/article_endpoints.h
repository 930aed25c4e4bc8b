// The user's articles: GET /feed, /saved, /search, /articles/{id}, /clusters/{id};
// POST /articles/{id}/read; POST and DELETE /articles/{id}/save.
#pragma once

#include "content/content_services.h"
#include "http/router.h"

namespace orvane::service {

void addArticleEndpoints(Router& router, ContentServices& content);

}  // namespace orvane::service
