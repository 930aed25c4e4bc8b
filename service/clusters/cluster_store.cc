/*
 * Holds the SQL behind the story clusters: reads articles as StoryText and writes back which
 * cluster each belongs to. An article counts as placed once its cluster_id is set, so
 * createCluster() alone places nothing, not even its first story; that takes place(). The reads
 * and clearAll() pass over rows with a demo_key, while the writes by id don't check it and depend
 * on the ids they are given.
 */
#include "clusters/cluster_store.h"

#include <nlohmann/json.hpp>

#include "store/database.h"

namespace orvane::service {

namespace {

// The lead is the excerpt, else the summary, else the first part of the text.
const std::string kStoryColumns =
    "SELECT a.id, a.source_id, a.published_at, a.title, "
    "COALESCE(NULLIF(a.excerpt, ''), a.ai_summary, substr(f.body, 1, 400), ''), a.cluster_id "
    "FROM articles a LEFT JOIN article_search f ON f.rowid = a.id ";

// Reads columns 0 to 4 in the order kStoryColumns selects them; column 5, the cluster, is left to
// placedSince().
StoryText storyOf(const Statement& row) {
  return {row.integer(0), row.integer(1), row.integer(2), row.text(3), row.text(4)};
}

}  // namespace

std::vector<StoryText> ClusterStore::unplaced(const std::vector<std::int64_t>& articleIds) {
  nlohmann::json ids = articleIds;
  // The ids travel as one JSON array, so a single cached statement serves lists of any length; an
  // empty list gives [] and no rows.
  auto query = db_.cached(kStoryColumns +
                          "WHERE a.id IN (SELECT value FROM json_each(?1)) "
                          "AND a.demo_key IS NULL AND a.cluster_id IS NULL "
                          "ORDER BY a.published_at, a.id");
  query->bind(1, ids.dump());
  std::vector<StoryText> stories;
  while (query->step()) stories.push_back(storyOf(*query));
  return stories;
}

std::vector<std::int64_t> ClusterStore::unplacedIds() {
  auto query = db_.cached(
      "SELECT id FROM articles WHERE demo_key IS NULL AND cluster_id IS NULL ORDER BY id");
  std::vector<std::int64_t> ids;
  while (query->step()) ids.push_back(query->integer(0));
  return ids;
}

std::vector<PlacedStory> ClusterStore::placedSince(std::int64_t since) {
  auto query = db_.cached(kStoryColumns +
                          "WHERE a.demo_key IS NULL AND a.cluster_id IS NOT NULL "
                          "AND a.published_at >= ?1 ORDER BY a.published_at, a.id");
  query->bind(1, since);
  std::vector<PlacedStory> stories;
  while (query->step()) stories.push_back({storyOf(*query), query->integer(5)});
  return stories;
}

std::optional<std::int64_t> ClusterStore::newestPlaced() {
  auto query = db_.cached(
      "SELECT MAX(published_at) FROM articles WHERE demo_key IS NULL AND cluster_id IS NOT NULL");
  // An aggregate without GROUP BY gives one row in any case; with nothing placed its value is NULL
  // and the result is empty.
  query->step();
  return query->optionalInteger(0);
}

std::int64_t ClusterStore::createCluster(const StoryText& first) {
  auto insert = db_.cached("INSERT INTO clusters (title, lead_article_id) VALUES (?1, ?2)");
  insert->bind(1, first.title).bind(2, first.id).run();
  // Read right after the insert, before another one can change it.
  return db_.lastInsertId();
}

void ClusterStore::place(std::int64_t articleId, std::int64_t clusterId) {
  auto update = db_.cached("UPDATE articles SET cluster_id = ?2 WHERE id = ?1");
  update->bind(1, articleId).bind(2, clusterId).run();
}

void ClusterStore::setLead(std::int64_t clusterId, std::int64_t articleId) {
  // IS NOT also holds when lead_article_id is NULL, where <> would not. When the lead is unchanged
  // the row, title included, is left as it is.
  auto update = db_.cached(
      "UPDATE clusters SET lead_article_id = ?2, "
      "title = (SELECT title FROM articles WHERE id = ?2) "
      "WHERE id = ?1 AND lead_article_id IS NOT ?2");
  update->bind(1, clusterId).bind(2, articleId).run();
}

void ClusterStore::clearAll() {
  // The feed articles let go of their clusters first, so none of them refers to a deleted one in
  // between.
  db_.run("UPDATE articles SET cluster_id = NULL WHERE demo_key IS NULL");
  db_.run("DELETE FROM clusters WHERE demo_key IS NULL");
}

}  // namespace orvane::service
