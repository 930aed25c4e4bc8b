/*
 * Goes through the user's sources that are due for reading, starts a read for each feed not
 * already being read, and stores the outcome in one transaction when the callback comes.
 */
#include "feeds/feed_refresher.h"

#include "feeds/feed_reader.h"
#include "log/print_line.h"
#include "sources/source_address.h"
#include "store/clock.h"
#include "store/database.h"

namespace orvane::service {

void FeedRefresher::refreshFor(std::int64_t userId) {
  std::int64_t now = nowMilliseconds();
  for (const SourceToRead& source : articles_.unreadSince(userId, now - maxAge_.count())) {
    auto address = readSourceAddress(source.url);
    // The insert comes last, so a source skipped for its address never stays in reading_.
    if (!address || !address->feedUrl || !reading_.insert(source.id).second) continue;
    std::int64_t id = source.id;
    readFeed(fetcher_, *address->feedUrl, [this, id](const FeedReading& reading) {
      // Before anything that can throw: an id left behind would block later reads.
      reading_.erase(id);
      try {
        Transaction transaction(db_);
        std::vector<std::int64_t> stored;
        if (reading.failure) {
          articles_.markRead(id, nowMilliseconds());
        } else {
          stored = articles_.store(id, reading.document, nowMilliseconds());
        }
        transaction.commit();
        if (onArticlesStored) onArticlesStored(stored);
      } catch (const std::exception& error) {
        logLine(component::kFeedRefresher,
                "source " + std::to_string(id) + " not stored: " + error.what());
      }
    });
  }
}

}  // namespace orvane::service
