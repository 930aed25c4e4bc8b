// Writes the demo data set into the database: sources, topics, clusters, articles
// with their search text, translation chunks and deep dives, the images they show,
// the subscriptions of every account and what the demo account follows, has saved
// and has read. Publication times are relative to the moment of seeding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvane::service {

class Database;

struct DemoSeedReport {
  bool created = false;  // false: the data set was there already
  std::size_t sources = 0;
  std::size_t articles = 0;
};

// The first run creates the content, with `articleCount` articles when given (see
// loadDemoCatalogue). Later runs change nothing but the dates: the demo articles move
// forward together, so the newest is as recent as after the first run.
DemoSeedReport seedDemoContent(Database& db, std::int64_t demoUserId, std::int64_t now,
                               std::optional<std::size_t> articleCount);

}  // namespace orvane::service
