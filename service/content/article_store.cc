/*
 * Reads and changes the articles of one user in SQLite. The list queries share one set of columns
 * and one set of joins; readRow takes those columns by position, attachTopics adds the topics with
 * a second query, and keysetPage cuts the page and makes its cursor. The join with subscriptions
 * is what limits a user to the sources they follow. Read and saved marks share one row per user
 * and article, so a change to one must leave the other alone. Changes to single marks go through
 * changeMark, which checks visibility first.
 */
#include "content/article_store.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>

#include "store/database.h"

namespace orvane::service {

namespace {

// The list form of an article for user ?1. The cluster size counts the sources of the
// cluster's articles that this user can see: a source's follow-ups count once.
const std::string kArticleColumns =
    "SELECT a.id, a.title, a.url, a.discussion_url, a.excerpt, a.image_path, a.published_at, "
    "a.author, src.id, COALESCE(s.custom_title, src.title, ''), src.icon_path, src.type, "
    "m.read_at IS NOT NULL, m.saved_at IS NOT NULL, a.content IS NOT NULL, a.ai_summary, a.lang, "
    "a.cluster_id, "
    "(SELECT COUNT(DISTINCT c.source_id) FROM articles c JOIN subscriptions cs "
    "  ON cs.source_id = c.source_id AND cs.user_id = ?1 WHERE c.cluster_id = a.cluster_id), "
    "(SELECT COUNT(*) FROM translation_chunks t WHERE t.article_id = a.id), "
    "(SELECT COUNT(t.translated_at) FROM translation_chunks t WHERE t.article_id = a.id), "
    "COALESCE(m.saved_at, 0) ";
// The list columns have indexes 0 to 21, so the extra columns of the full form start at 22. A new
// list column must go in at the end, with this number raised and readRow extended to match.
constexpr int kFullColumns = 22;

// What joins an article to user ?1: a subscription to its source, and the user's marks.
// The article (a) is already in the FROM clause.
const std::string kUserJoins =
    "JOIN subscriptions s ON s.source_id = a.source_id AND s.user_id = ?1 "
    "JOIN sources src ON src.id = a.source_id "
    "LEFT JOIN article_marks m ON m.article_id = a.id AND m.user_id = ?1 ";

// The feed pages share their parameters: ?2 category, ?3 topic, ?4 and ?5 the
// publication time and id to start after, ?6 the number of rows; each statement reads
// the articles the way its filter makes cheapest.
const std::string kFeedOrder =
    "AND (a.published_at, a.id) < (?4, ?5) ORDER BY a.published_at DESC, a.id DESC LIMIT ?6";
// Without a filter: down the time index, stopping after one page (CROSS JOIN keeps the
// articles as the outer loop).
const std::string kFeedQuery =
    kArticleColumns + "FROM articles a CROSS " + kUserJoins + "WHERE 1 " + kFeedOrder;
// One category: the few sources of that category, each through its own time index.
const std::string kCategoryFeedQuery =
    kArticleColumns + "FROM articles a " + kUserJoins + "WHERE s.category = ?2 " + kFeedOrder;
// One topic: the articles that carry it, then the user's among them.
const std::string kTopicFeedQuery =
    kArticleColumns + "FROM article_topics at CROSS JOIN articles a ON a.id = at.article_id " +
    kUserJoins + "WHERE at.slug = ?3 AND (?2 IS NULL OR s.category = ?2) " + kFeedOrder;

// Down the user's saved marks, newest first.
const std::string kSavedQuery =
    kArticleColumns + "FROM articles a " + kUserJoins +
    "WHERE m.saved_at IS NOT NULL AND (m.saved_at, m.article_id) < (?2, ?3) "
    "ORDER BY m.saved_at DESC, m.article_id DESC LIMIT ?4";

// Title counts five times as much as the excerpt, the excerpt twice as much as the text.
const std::string kSearchQuery =
    kArticleColumns + "FROM article_search f JOIN articles a ON a.id = f.rowid " + kUserJoins +
    "WHERE article_search MATCH ?2 "
    "ORDER BY bm25(article_search, 5.0, 2.0, 1.0), a.published_at DESC, a.id DESC "
    "LIMIT ?3 OFFSET ?4";

// The matches among the user's sources, counted no further than the cap (?3).
const std::string kSearchCountQuery =
    "SELECT count(*) FROM (SELECT 1 FROM article_search f JOIN articles a ON a.id = f.rowid "
    "JOIN subscriptions s ON s.source_id = a.source_id AND s.user_id = ?1 "
    "WHERE article_search MATCH ?2 LIMIT ?3)";

// The added columns begin with a comma because the shared list ends in a complete column. The
// inner join with subscriptions leaves no row for an article whose source the user does not
// follow.
const std::string kArticleQuery = kArticleColumns +
                                  ", a.content, a.deep_dive, a.deep_dive_at FROM articles a " +
                                  kUserJoins + "WHERE a.id = ?2";

// Has no LIMIT: the visible part of a cluster is returned whole, without a cursor.
const std::string kClusterQuery = kArticleColumns + "FROM articles a " + kUserJoins +
                                  "WHERE a.cluster_id = ?2 ORDER BY a.published_at DESC, a.id DESC";

// The ids arrive as one JSON array in a single parameter, so the same cached statement serves a
// page of any length. Sorting by position matters because attachTopics appends the topics in the
// order they come.
const std::string kTopicsQuery =
    "SELECT at.article_id, t.slug, t.label FROM article_topics at "
    "JOIN topics t ON t.slug = at.slug "
    "WHERE at.article_id IN (SELECT value FROM json_each(?1)) "
    "ORDER BY at.article_id, at.position";

// Bound as both time and id when there is no cursor. The strict "less than" of the page queries
// then lets the first page start at the newest row.
constexpr std::int64_t kNoCursor = std::numeric_limits<std::int64_t>::max();

// The indexes follow the order of kArticleColumns, and nothing checks that they agree: a column
// moved there without a change here fills the wrong field.
ArticleRow readRow(const Statement& row, bool full) {
  ArticleRow article;
  article.id = row.integer(0);
  article.title = row.text(1);
  article.url = row.text(2);
  article.discussionUrl = row.optionalText(3);
  article.excerpt = row.optionalText(4);
  article.imagePath = row.optionalText(5);
  article.publishedAt = row.integer(6);
  article.author = row.optionalText(7);
  article.sourceId = row.integer(8);
  article.sourceTitle = row.text(9);
  article.sourceIconPath = row.optionalText(10);
  article.sourceType = row.text(11);
  article.isRead = row.integer(12) != 0;
  article.isSaved = row.integer(13) != 0;
  article.hasContent = row.integer(14) != 0;
  article.aiSummary = row.optionalText(15);
  article.lang = row.optionalText(16);
  article.clusterId = row.optionalInteger(17);
  article.clusterSize = row.integer(18);
  article.totalChunks = row.integer(19);
  article.doneChunks = row.integer(20);
  article.savedAt = row.integer(21);
  // Only kArticleQuery selects these three columns, so `full` must be false for the rows of the
  // other queries.
  if (full) {
    article.content = row.optionalText(kFullColumns);
    article.deepDive = row.optionalText(kFullColumns + 1);
    article.deepDiveAt = row.optionalInteger(kFullColumns + 2);
  }
  return article;
}

// One more row than the page holds was asked for; its presence means a next page.
ArticlePage keysetPage(std::vector<ArticleRow> rows, int limit, bool bySavedTime) {
  // With a limit of 20 and 21 rows read, the last is dropped and the cursor is made from the 20th;
  // with exactly 20 rows there is no cursor. The limit must be at least 1, so that a row is left
  // to make the cursor from.
  ArticlePage page;
  bool more = rows.size() > static_cast<std::size_t>(limit);
  if (more) rows.resize(static_cast<std::size_t>(limit));
  if (more) {
    const ArticleRow& last = rows.back();
    // The cursor has to hold the column the query sorts by, or the next page would skip or repeat
    // rows: the saved time for the saved list, the publication time for the feed. The id decides
    // between equal times.
    page.nextCursor = keysetCursor({bySavedTime ? last.savedAt : last.publishedAt, last.id});
  }
  page.items = std::move(rows);
  return page;
}

}  // namespace

// Leaves the topics of the rows empty; the callers add them with attachTopics once this statement
// is done.
std::vector<ArticleRow> ArticleStore::readRows(Statement& statement, bool full) {
  std::vector<ArticleRow> rows;
  while (statement.step()) rows.push_back(readRow(statement, full));
  return rows;
}

// Fetches the topics of all rows with one query instead of one per article. The map points into
// the vector, so rows must not be added or removed while it is in use. The ids are expected to be
// distinct: of two rows with the same id only the later one would get topics.
void ArticleStore::attachTopics(std::vector<ArticleRow>& rows) {
  if (rows.empty()) return;
  nlohmann::json ids = nlohmann::json::array();
  std::map<std::int64_t, ArticleRow*> byId;
  for (ArticleRow& row : rows) {
    ids.push_back(row.id);
    byId[row.id] = &row;
  }
  auto topics = db_.cached(kTopicsQuery);
  topics->bind(1, ids.dump());
  while (topics->step()) {
    // The lookup finds an existing entry each time, since the query returns only ids that were
    // sent to it.
    byId[topics->integer(0)]->topics.push_back({topics->text(1), topics->text(2)});
  }
}

ArticlePage ArticleStore::feed(std::int64_t userId, const FeedFilter& filter, int limit,
                               const std::optional<Keyset>& after) {
  std::vector<ArticleRow> rows;
  {
    // A topic takes precedence because its query also applies the category when one is given. The
    // category query knows nothing of topics and would drop that filter.
    const std::string& sql = filter.topic      ? kTopicFeedQuery
                             : filter.category ? kCategoryFeedQuery
                                               : kFeedQuery;
    auto query = db_.cached(sql);
    query->bind(1, userId);
    // SQLite counts parameters up to the highest number used, here ?6, so ?2 and ?3 can be bound
    // even in a statement that does not mention them. An absent category is bound as NULL, which
    // the topic query reads as no restriction.
    query->bindOptional(2, filter.category).bindOptional(3, filter.topic);
    query->bind(4, after ? after->position : kNoCursor).bind(5, after ? after->id : kNoCursor);
    // Widened before the addition, so that adding one cannot overflow an int.
    query->bind(6, static_cast<std::int64_t>(limit) + 1);
    rows = readRows(*query, false);
  }
  // Must come before the rows are moved into the page, as afterwards there would be nothing left
  // here to fill.
  attachTopics(rows);
  return keysetPage(std::move(rows), limit, false);
}

ArticlePage ArticleStore::saved(std::int64_t userId, int limit,
                                const std::optional<Keyset>& after) {
  std::vector<ArticleRow> rows;
  {
    auto query = db_.cached(kSavedQuery);
    query->bind(1, userId);
    // The position is a saved time here, not a publication time, so a cursor of the feed does not
    // fit this list.
    query->bind(2, after ? after->position : kNoCursor).bind(3, after ? after->id : kNoCursor);
    query->bind(4, static_cast<std::int64_t>(limit) + 1);
    rows = readRows(*query, false);
  }
  attachTopics(rows);
  return keysetPage(std::move(rows), limit, true);
}

// Pages by offset because the order follows the match score, which is no stored column a cursor
// could continue from. The bm25 function of FTS5 gives better matches lower values, so ascending
// order puts the best first.
ArticlePage ArticleStore::search(std::int64_t userId, const std::string& matchQuery, int limit,
                                 std::int64_t offset) {
  ArticlePage page;
  {
    auto query = db_.cached(kSearchQuery);
    query->bind(1, userId).bind(2, matchQuery);
    query->bind(3, static_cast<std::int64_t>(limit) + 1).bind(4, offset);
    page.items = readRows(*query, false);
  }
  {
    auto count = db_.cached(kSearchCountQuery);
    // Counting stops at the cap, so a total of 1000 means 1000 or more. The offset plays no part,
    // and each page of the same search reports the whole count.
    count->bind(1, userId).bind(2, matchQuery).bind(3, kMaxCountedMatches);
    if (count->step()) page.total = count->integer(0);
  }
  if (page.items.size() > static_cast<std::size_t>(limit)) {
    page.items.resize(static_cast<std::size_t>(limit));
    // The next page skips what has been shown so far: offset 40 with a limit of 20 continues at
    // 60.
    page.nextCursor = offsetCursor(offset + limit);
  }
  attachTopics(page.items);
  return page;
}

std::optional<ArticleRow> ArticleStore::article(std::int64_t userId, std::int64_t articleId) {
  std::vector<ArticleRow> rows;
  {
    auto query = db_.cached(kArticleQuery);
    query->bind(1, userId).bind(2, articleId);
    rows = readRows(*query, true);
  }
  // No row means either that the id is unknown or that the user does not follow the source; the
  // caller cannot tell which.
  if (rows.empty()) return std::nullopt;
  attachTopics(rows);
  return rows.front();
}

std::optional<ClusterArticles> ArticleStore::cluster(std::int64_t userId, std::int64_t clusterId) {
  ClusterArticles result;
  {
    auto title = db_.cached("SELECT title FROM clusters WHERE id = ?1");
    title->bind(1, clusterId);
    if (!title->step()) return std::nullopt;
    result.title = title->text(0);
  }
  {
    auto query = db_.cached(kClusterQuery);
    query->bind(1, userId).bind(2, clusterId);
    result.items = readRows(*query, false);
  }
  // The title was found without regard to the user, so this check is what keeps the title of a
  // cluster from someone who can see none of its articles.
  if (result.items.empty()) return std::nullopt;
  attachTopics(result.items);
  return result;
}

bool ArticleStore::isVisible(std::int64_t userId, std::int64_t articleId) {
  auto query = db_.cached(
      "SELECT 1 FROM articles a JOIN subscriptions s ON s.source_id = a.source_id "
      "AND s.user_id = ?1 WHERE a.id = ?2");
  query->bind(1, userId).bind(2, articleId);
  return query->step();
}

// The result says whether the article is visible, not whether a row changed: clearing a mark that
// was never set still returns true. Checking first also keeps marks from being created for
// articles outside the user's sources.
bool ArticleStore::changeMark(const std::string& sql, std::int64_t userId, std::int64_t articleId,
                              std::optional<std::int64_t> now) {
  if (!isVisible(userId, articleId)) return false;
  auto change = db_.cached(sql);
  change->bind(1, userId).bind(2, articleId);
  // The statements that clear a mark have no third parameter, so the time is bound only when there
  // is one.
  if (now) change->bind(3, *now);
  change->run();
  return true;
}

// Keeps the time of the first reading: an article read at 100 and again at 200 stays at 100. If
// the row exists only because the article was saved, its read time is still NULL and takes the new
// value.
bool ArticleStore::markRead(std::int64_t userId, std::int64_t articleId, std::int64_t now) {
  return changeMark(
      "INSERT INTO article_marks (user_id, article_id, read_at) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (user_id, article_id) DO UPDATE SET read_at = COALESCE(read_at, ?3)",
      userId, articleId, now);
}

// Clears the column instead of deleting the row, which may also hold the saved time.
bool ArticleStore::markUnread(std::int64_t userId, std::int64_t articleId) {
  return changeMark(
      "UPDATE article_marks SET read_at = NULL WHERE user_id = ?1 AND article_id = ?2", userId,
      articleId, std::nullopt);
}

MarkedAll ArticleStore::markAllRead(std::int64_t userId, const std::optional<std::string>& category,
                                    const Keyset& upTo, int limit, std::int64_t now) {
  // Down the time index like the feed, skipping the articles already read.
  auto mark = db_.cached(
      "INSERT INTO article_marks (user_id, article_id, read_at) "
      "SELECT ?1, a.id, ?5 FROM articles a "
      "JOIN subscriptions s ON s.source_id = a.source_id AND s.user_id = ?1 "
      "LEFT JOIN article_marks m ON m.article_id = a.id AND m.user_id = ?1 "
      "WHERE (?2 IS NULL OR s.category = ?2) AND (a.published_at, a.id) <= (?3, ?4) "
      "AND m.read_at IS NULL ORDER BY a.published_at DESC, a.id DESC LIMIT ?6 "
      "ON CONFLICT (user_id, article_id) DO UPDATE SET read_at = excluded.read_at");
  // The bound includes the article at `upTo`, unlike a feed cursor, which starts after its
  // article. An article that is saved but unread already has a row, so the insert turns into an
  // update that sets only the read time.
  mark->bind(1, userId).bindOptional(2, category).bind(3, upTo.position).bind(4, upTo.id);
  mark->bind(5, now).bind(6, limit);
  mark->run();
  MarkedAll result;
  // Has to be read before another statement changes rows, as the count belongs to the latest
  // change.
  result.marked = db_.changes();
  // A full batch cannot tell whether anything is left. With exactly `limit` unread articles this
  // is true, and the next call marks 0 and ends the sequence.
  result.more = result.marked >= limit;
  return result;
}

std::optional<Keyset> ArticleStore::feedPosition(std::int64_t userId, std::int64_t articleId) {
  auto query = db_.cached(
      "SELECT a.published_at FROM articles a JOIN subscriptions s ON s.source_id = a.source_id "
      "AND s.user_id = ?1 WHERE a.id = ?2");
  query->bind(1, userId).bind(2, articleId);
  if (!query->step()) return std::nullopt;
  // Time and id together are the sort key of the feed, so markAllRead can compare this pair
  // directly with its rows.
  return Keyset{query->integer(0), articleId};
}

// An article without a mark row counts as unread, because the left join gives it a NULL read time.
// Categories with nothing unread yield no row and so no entry.
UnreadCounts ArticleStore::unreadCounts(std::int64_t userId) {
  auto query = db_.cached(
      "SELECT s.category, COUNT(*) FROM subscriptions s "
      "JOIN articles a ON a.source_id = s.source_id "
      "LEFT JOIN article_marks m ON m.article_id = a.id AND m.user_id = ?1 "
      "WHERE s.user_id = ?1 AND m.read_at IS NULL GROUP BY s.category");
  query->bind(1, userId);
  UnreadCounts counts;
  while (query->step()) {
    const std::int64_t count = query->integer(1);
    counts.total += count;
    // Sources without a category count only towards the total: three unread in one category and
    // two outside any give a total of 5 and a single entry of 3.
    if (auto category = query->optionalText(0)) counts.byCategory[*category] += count;
  }
  return counts;
}

// With the latest saved time at 500, a save at 500 is stored as 501 and one at 900 as 900. For the
// first save the aggregate still returns one row, with a NULL maximum, so the current time is used
// and the insert takes place.
bool ArticleStore::save(std::int64_t userId, std::int64_t articleId, std::int64_t now) {
  // Saving again moves the article to the top of the list. The saved time comes after
  // every other of the user's, so that saves within one clock tick keep their order.
  return changeMark(
      "INSERT INTO article_marks (user_id, article_id, saved_at) "
      "SELECT ?1, ?2, MAX(?3, COALESCE(MAX(saved_at) + 1, ?3)) FROM article_marks "
      "WHERE user_id = ?1 AND saved_at IS NOT NULL "
      "ON CONFLICT (user_id, article_id) DO UPDATE SET saved_at = excluded.saved_at",
      userId, articleId, now);
}

// The read time stays in the row; without a saved time the row no longer matches the saved list.
bool ArticleStore::unsave(std::int64_t userId, std::int64_t articleId) {
  return changeMark(
      "UPDATE article_marks SET saved_at = NULL WHERE user_id = ?1 AND article_id = ?2", userId,
      articleId, std::nullopt);
}

// Checks no user, so the caller must have made sure the article is visible. The time belongs to
// the article, not to a reader: once set, every user who opens the article in full gets its
// prepared deep dive. A later call replaces the time.
void ArticleStore::markDeepDive(std::int64_t articleId, std::int64_t now) {
  auto update = db_.cached("UPDATE articles SET deep_dive_at = ?2 WHERE id = ?1");
  update->bind(1, articleId).bind(2, now).run();
}

}  // namespace orvane::service
