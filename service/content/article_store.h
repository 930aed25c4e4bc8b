// The articles a user can see (those of the sources they follow), in the orders the
// lists need, and the user's read and saved marks. Every query binds the caller's id
// as ?1.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/article_row.h"
#include "content/page_cursor.h"

namespace orvane::sqlite {
class Statement;
}

namespace orvane::service {

class Database;

struct FeedFilter {
  std::optional<std::string> category;  // the category the user gave the source
  std::optional<std::string> topic;     // a topic slug
};

// The unread articles of a user: all of them and per category of their sources.
struct UnreadCounts {
  std::int64_t total = 0;
  std::map<std::string, std::int64_t> byCategory;
};

struct MarkedAll {
  int marked = 0;
  bool more = false;  // the bound was reached: unread articles may be left
};

struct ClusterArticles {
  std::string title;
  std::vector<ArticleRow> items;
};

class ArticleStore {
 public:
  explicit ArticleStore(Database& db) : db_(db) {}

  // Newest first; after the cursor's article when one is given.
  ArticlePage feed(std::int64_t userId, const FeedFilter& filter, int limit,
                   const std::optional<Keyset>& after);
  // Most recently saved first.
  ArticlePage saved(std::int64_t userId, int limit, const std::optional<Keyset>& after);
  // Best match first, for an FTS5 query; `offset` items skipped.
  ArticlePage search(std::int64_t userId, const std::string& matchQuery, int limit,
                     std::int64_t offset);
  // The full form, content and deep dive included; none when the user cannot see it.
  std::optional<ArticleRow> article(std::int64_t userId, std::int64_t articleId);
  // Newest first; none when the cluster is unknown or none of its articles is visible.
  std::optional<ClusterArticles> cluster(std::int64_t userId, std::int64_t clusterId);

  // Each returns false when the user cannot see the article.
  bool markRead(std::int64_t userId, std::int64_t articleId, std::int64_t now);
  bool markUnread(std::int64_t userId, std::int64_t articleId);
  // Marks read at most `limit` unread articles of the category (all without one), newest
  // first, from `upTo` (publication time and id) back; articles after it stay unread.
  MarkedAll markAllRead(std::int64_t userId, const std::optional<std::string>& category,
                        const Keyset& upTo, int limit, std::int64_t now);
  // Found when the user can see the article.
  std::optional<Keyset> feedPosition(std::int64_t userId, std::int64_t articleId);
  UnreadCounts unreadCounts(std::int64_t userId);
  bool save(std::int64_t userId, std::int64_t articleId, std::int64_t now);
  bool unsave(std::int64_t userId, std::int64_t articleId);

  // Records that the article's deep dive was handed out now.
  void markDeepDive(std::int64_t articleId, std::int64_t now);

 private:
  bool isVisible(std::int64_t userId, std::int64_t articleId);
  // Runs a mark statement (?1 user, ?2 article, ?3 the time when given) when the user
  // can see the article.
  bool changeMark(const std::string& sql, std::int64_t userId, std::int64_t articleId,
                  std::optional<std::int64_t> now);
  // Reads the rows of a statement (the columns of kArticleColumns first) and their
  // topics; with `full`, the content columns that follow.
  std::vector<ArticleRow> readRows(sqlite::Statement& statement, bool full);
  void attachTopics(std::vector<ArticleRow>& rows);

  Database& db_;
};

}  // namespace orvane::service
