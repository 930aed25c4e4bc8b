// The story clusters of the articles read from feeds, kept up to date as articles are
// stored: each new article joins the cluster that tells its story or starts one, and
// the tables hold the result, so that it survives a restart (the window of recent
// articles is read back from them on first use).
#pragma once

#include <cstdint>
#include <vector>

#include "clusters/cluster_store.h"
#include "clusters/story_clusterer.h"

namespace orvane::service {

class Database;

class StoryClusters {
 public:
  explicit StoryClusters(Database& db) : db_(db), store_(db) {}

  // Places those of the articles not placed yet, oldest first, in one transaction.
  void addArticles(const std::vector<std::int64_t>& articleIds);
  // Places every article read from feeds again, from nothing; the clusters get new ids.
  void reclusterAll();
  // The articles stored but not placed yet (by a run that stopped before it could).
  std::vector<std::int64_t> unplaced() { return store_.unplacedIds(); }

 private:
  void loadWindow();
  void placeAll(std::vector<StoryText> stories);
  void forget();

  Database& db_;
  ClusterStore store_;
  StoryClusterer clusterer_;
  bool loaded_ = false;
};

}  // namespace orvane::service
