// The story clusters of the articles read from feeds, in the service's tables: each
// article's cluster, and each cluster's title and lead article. The demo data set's
// clusters (those with a demo key) are never touched.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "clusters/story_clusterer.h"

namespace orvane::service {

class Database;

struct PlacedStory {
  StoryText text;
  std::int64_t clusterId = 0;
};

class ClusterStore {
 public:
  explicit ClusterStore(Database& db) : db_(db) {}

  // Of these articles, the ones read from feeds and not placed yet, oldest first.
  std::vector<StoryText> unplaced(const std::vector<std::int64_t>& articleIds);
  // Every article read from feeds and not placed yet.
  std::vector<std::int64_t> unplacedIds();
  // The placed articles published from `since` on, oldest first.
  std::vector<PlacedStory> placedSince(std::int64_t since);
  std::optional<std::int64_t> newestPlaced();

  std::int64_t createCluster(const StoryText& first);
  void place(std::int64_t articleId, std::int64_t clusterId);
  // The cluster takes its lead article's title.
  void setLead(std::int64_t clusterId, std::int64_t articleId);
  // Every article read from feeds without a cluster, and their clusters gone.
  void clearAll();

 private:
  Database& db_;
};

}  // namespace orvane::service
