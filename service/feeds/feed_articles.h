// The articles of sources read from their feeds: each read stores the feed's name,
// site and icon on the source and its items as the source's articles (an item seen
// before is updated in place), and records when the source was read.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "feeds/feed_document.h"

namespace orvane::service {

class Database;

struct SourceToRead {
  std::int64_t id = 0;
  std::string url;
};

// Told, once their transaction is committed, of the articles whose title or text is new
// (the analysis takes them up).
using StoredArticlesHandler = std::function<void(const std::vector<std::int64_t>& articleIds)>;

class FeedArticles {
 public:
  explicit FeedArticles(Database& db) : db_(db) {}

  // Within the caller's transaction, if any. The articles whose title or text is new.
  std::vector<std::int64_t> store(std::int64_t sourceId, const FeedDocument& document,
                                  std::int64_t now);
  // A read that brought nothing still counts, so a failing feed waits like the others.
  void markRead(std::int64_t sourceId, std::int64_t now);

  // The user's sources that come from feeds (not the demo data set's) and were not
  // read since `readSince`.
  std::vector<SourceToRead> unreadSince(std::int64_t userId, std::int64_t readSince);

 private:
  // The article's id, and whether its title or text is new. `undatedTime` is the item's time
  // when the feed gives it none.
  std::pair<std::int64_t, bool> storeItem(std::int64_t sourceId, const FeedItem& item,
                                          std::int64_t undatedTime);

  Database& db_;
};

}  // namespace orvane::service
