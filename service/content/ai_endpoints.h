// The AI operations on an article: GET /articles/{id}/translation, POST
// /articles/{id}/translation/{index} and POST /articles/{id}/deep-dive. Their answers
// are text prepared in the demo data set, not the work of a model.
//   409 no_content      the service holds no text of the article
//   422 already_italian a translation of an Italian article
//   503 translation_unavailable / deep_dive_unavailable  nothing prepared for it
// (429 and 502 come only from the test fault switch.)
#pragma once

#include "content/content_services.h"
#include "http/router.h"

namespace orvane::service {

void addAiEndpoints(Router& router, ContentServices& content);

}  // namespace orvane::service
