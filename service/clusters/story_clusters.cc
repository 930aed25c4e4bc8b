/*
 * Keeps the window in memory and the cluster tables in step: each story is matched in memory,
 * written to the tables, then added to memory, all within one transaction. If it fails, the memory
 * is thrown away and loaded again on the next use.
 */
#include "clusters/story_clusters.h"

#include "store/database.h"

namespace orvane::service {

void StoryClusters::loadWindow() {
  if (loaded_) return;
  loaded_ = true;
  auto newest = store_.newestPlaced();
  if (!newest) return;
  for (PlacedStory& placed : store_.placedSince(*newest - kStoryWindowMilliseconds)) {
    clusterer_.add(clusterer_.prepare(std::move(placed.text)), placed.clusterId);
  }
}

void StoryClusters::placeAll(std::vector<StoryText> stories) {
  for (StoryText& text : stories) {
    PreparedStory story = clusterer_.prepare(std::move(text));
    std::optional<std::int64_t> cluster = clusterer_.bestCluster(story);
    std::int64_t id = cluster ? *cluster : store_.createCluster(story.text);
    std::int64_t articleId = story.text.id;
    store_.place(articleId, id);
    std::int64_t lead = clusterer_.add(std::move(story), id);
    if (cluster) store_.setLead(id, lead);
  }
}

void StoryClusters::addArticles(const std::vector<std::int64_t>& articleIds) {
  try {
    Transaction transaction(db_);
    // Must come before the placing: read afterwards, the window would take in the new articles a
    // second time.
    loadWindow();
    placeAll(store_.unplaced(articleIds));
    transaction.commit();
  } catch (...) {
    forget();
    throw;
  }
}

void StoryClusters::reclusterAll() {
  try {
    Transaction transaction(db_);
    store_.clearAll();
    clusterer_ = StoryClusterer();
    // The empty window already matches the cleared tables; a later load would add the articles
    // twice.
    loaded_ = true;
    placeAll(store_.unplaced(store_.unplacedIds()));
    transaction.commit();
  } catch (...) {
    forget();
    throw;
  }
}

void StoryClusters::forget() {
  // What was rolled back must not stay in the window: it is read again from the tables.
  clusterer_ = StoryClusterer();
  loaded_ = false;
}

}  // namespace orvane::service
