// The user's own list of sources: GET and POST /sources, PATCH and DELETE
// /sources/{id}, POST /sources/preview and GET /tags. A rejected address, name or tag
// list is a 422 with its message under "url", "custom_title" or "tags".
#pragma once

#include "http/router.h"
#include "sources/source_store.h"
#include "store/database.h"

namespace orvane::service {

struct SourceServices {
  explicit SourceServices(Database& database) : db(database), sources(database) {}

  Database& db;
  SourceStore sources;
};

void addSourceEndpoints(Router& router, SourceServices& services);

}  // namespace orvane::service
