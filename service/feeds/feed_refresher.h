// Keeps the articles of feed sources fresh: when a user's feed is asked for, the
// sources of theirs not read for a while are read again in the background; the answer
// does not wait, it shows what is stored.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "feeds/feed_articles.h"
#include "feeds/feed_fetcher.h"

namespace orvane::service {

class Database;

class FeedRefresher {
 public:
  FeedRefresher(Database& db, FeedFetcher& fetcher,
                std::chrono::milliseconds maxAge = std::chrono::minutes(15))
      : db_(db), fetcher_(fetcher), articles_(db), maxAge_(maxAge) {}

  void refreshFor(std::int64_t userId);

  StoredArticlesHandler onArticlesStored;

 private:
  Database& db_;
  FeedFetcher& fetcher_;
  FeedArticles articles_;
  std::chrono::milliseconds maxAge_;
  std::set<std::int64_t> reading_;  // sources being read now
};

}  // namespace orvane::service
