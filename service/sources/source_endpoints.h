// The user's own list of sources: GET and POST /sources, PATCH and DELETE
// /sources/{id}, POST /sources/preview and GET /tags. A rejected address, name or tag
// list is a 422 with its message under "url", "custom_title" or "tags". A preview
// reads the address's feed, and adding a source not known yet reads it too and stores
// its items; both answer once the read is over, the loop serving others meanwhile.
#pragma once

#include <functional>

#include "feeds/feed_articles.h"
#include "feeds/feed_fetcher.h"
#include "http/router.h"
#include "sources/source_store.h"
#include "store/database.h"

namespace orvane::service {

struct SourceServices {
  SourceServices(Database& database, FeedFetcher& feedFetcher)
      : db(database), sources(database), feedArticles(database), fetcher(feedFetcher) {}

  Database& db;
  SourceStore sources;
  FeedArticles feedArticles;
  FeedFetcher& fetcher;
  StoredArticlesHandler onArticlesStored;
};

void addSourceEndpoints(Router& router, SourceServices& services);

}  // namespace orvane::service
