/*
 * Keeps the follow list and counts recent articles per topic. An article counts for a user only
 * through a subscription to its source, so two users can see different numbers for one topic. The
 * two counting queries bind the user as ?1 and the start of the window as ?2, and return their
 * columns in the order that the shared row reader expects.
 */
#include "content/topic_store.h"

#include <algorithm>

#include "store/database.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

// The recent articles of topic t.slug in the sources of user ?1.
constexpr const char* kRecentCount =
    "(SELECT COUNT(*) FROM article_topics at JOIN articles a ON a.id = at.article_id "
    " JOIN subscriptions s ON s.source_id = a.source_id AND s.user_id = ?1 "
    " WHERE at.slug = t.slug AND a.published_at >= ?2)";

// Takes a bound statement whose columns are slug, label and count, in that order, and runs it to
// its end.
std::vector<TopicCount> readCounts(Statement& statement) {
  std::vector<TopicCount> topics;
  while (statement.step()) {
    topics.push_back({statement.text(0), statement.text(1), statement.integer(2)});
  }
  return topics;
}

}  // namespace

bool TopicStore::exists(const std::string& slug) {
  auto query = db_.cached("SELECT 1 FROM topics WHERE slug = ?1");
  query->bind(1, slug);
  return query->step();
}

std::vector<TopicCount> TopicStore::followed(std::int64_t userId, std::int64_t since) {
  // Counting in a subquery, not in a join, keeps a followed topic with no recent article in the
  // list, with count 0.
  auto query = db_.cached(std::string("SELECT t.slug, t.label, ") + kRecentCount +
                          " FROM followed_topics f JOIN topics t ON t.slug = f.slug "
                          "WHERE f.user_id = ?1");
  query->bind(1, userId).bind(2, since);
  std::vector<TopicCount> topics = readCounts(*query);
  // Sorted here because SQLite's own case folding covers only ASCII letters. Labels that differ
  // only in case keep the order of the query.
  std::stable_sort(topics.begin(), topics.end(), [](const TopicCount& a, const TopicCount& b) {
    return lowerCaseForm(a.label) < lowerCaseForm(b.label);
  });
  return topics;
}

std::vector<TopicCount> TopicStore::trending(std::int64_t userId, std::int64_t since, int limit) {
  // Here the joins drop topics without recent articles, and HAVING drops those with just one.
  // Followed topics are excluded before grouping, so they take up none of the `limit` places.
  auto query = db_.cached(
      "SELECT t.slug, t.label, COUNT(*) AS recent FROM article_topics at "
      "JOIN articles a ON a.id = at.article_id "
      "JOIN subscriptions s ON s.source_id = a.source_id AND s.user_id = ?1 "
      "JOIN topics t ON t.slug = at.slug "
      "WHERE a.published_at >= ?2 "
      "AND at.slug NOT IN (SELECT slug FROM followed_topics WHERE user_id = ?1) "
      "GROUP BY t.slug HAVING recent >= 2 ORDER BY recent DESC, t.label LIMIT ?3");
  query->bind(1, userId).bind(2, since).bind(3, static_cast<std::int64_t>(limit));
  return readCounts(*query);
}

void TopicStore::follow(std::int64_t userId, const std::string& slug, std::int64_t now) {
  // Following again leaves the existing row, and so its first followed_at, untouched.
  auto insert = db_.cached(
      "INSERT OR IGNORE INTO followed_topics (user_id, slug, followed_at) VALUES (?1, ?2, ?3)");
  insert->bind(1, userId).bind(2, slug).bind(3, now).run();
}

void TopicStore::unfollow(std::int64_t userId, const std::string& slug) {
  auto remove = db_.cached("DELETE FROM followed_topics WHERE user_id = ?1 AND slug = ?2");
  remove->bind(1, userId).bind(2, slug).run();
}

}  // namespace orvane::service
