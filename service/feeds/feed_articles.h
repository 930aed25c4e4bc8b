// The articles of sources read from their feeds: each read stores the feed's name,
// site and icon on the source and its items as the source's articles (an item seen
// before is updated in place), and records when the source was read.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "feeds/feed_document.h"

namespace orvane::service {

class Database;

struct SourceToRead {
  std::int64_t id = 0;
  std::string url;
};

class FeedArticles {
 public:
  explicit FeedArticles(Database& db) : db_(db) {}

  // Within the caller's transaction, if any; the ids of the articles stored.
  std::vector<std::int64_t> store(std::int64_t sourceId, const FeedDocument& document,
                                  std::int64_t now);
  // A read that brought nothing still counts, so a failing feed waits like the others.
  void markRead(std::int64_t sourceId, std::int64_t now);

  // The user's sources that come from feeds (not the demo data set's) and were not
  // read since `readSince`.
  std::vector<SourceToRead> unreadSince(std::int64_t userId, std::int64_t readSince);

 private:
  std::int64_t storeItem(std::int64_t sourceId, const FeedItem& item, std::int64_t now);

  Database& db_;
};

}  // namespace orvane::service
