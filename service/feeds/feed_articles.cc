#include "feeds/feed_articles.h"

#include <algorithm>
#include <limits>

#include "feeds/html_summary.h"
#include "store/database.h"

namespace orvane::service {

namespace {

// The items newest first; those without a date first of all, since they take the time of
// the read. Items of the same time keep the document's order.
std::vector<const FeedItem*> newestFirst(const std::vector<FeedItem>& items) {
  std::vector<const FeedItem*> ordered;
  ordered.reserve(items.size());
  for (const FeedItem& item : items) ordered.push_back(&item);
  auto time = [](const FeedItem* item) {
    return item->publishedAt.value_or(std::numeric_limits<std::int64_t>::max());
  };
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const FeedItem* a, const FeedItem* b) { return time(a) > time(b); });
  return ordered;
}

}  // namespace

void FeedArticles::store(std::int64_t sourceId, const FeedDocument& document, std::int64_t now) {
  db_.prepare(
         "UPDATE sources SET title = COALESCE(NULLIF(?2, ''), title), "
         "site_url = COALESCE(?3, site_url), icon_path = COALESCE(?4, icon_path), read_at = ?5 "
         "WHERE id = ?1")
      .bind(1, sourceId)
      .bind(2, document.title)
      .bindOptional(3, document.siteUrl)
      .bindOptional(4, document.iconUrl)
      .bind(5, now)
      .run();
  // The whole document (older items stay from earlier reads), stored oldest first: among
  // items of the same time the feed lists the higher id first.
  std::vector<const FeedItem*> ordered = newestFirst(document.items);
  for (auto item = ordered.rbegin(); item != ordered.rend(); ++item) {
    storeItem(sourceId, **item, now);
  }
}

void FeedArticles::storeItem(std::int64_t sourceId, const FeedItem& item, std::int64_t now) {
  // An item seen before keeps its id and, when the feed gives no date, its first one.
  auto upsert = db_.prepare(
      "INSERT INTO articles (source_id, feed_key, title, url, excerpt, image_path, author, "
      "published_at, content) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, COALESCE(?8, ?10), ?9) "
      "ON CONFLICT (source_id, feed_key) WHERE feed_key IS NOT NULL DO UPDATE SET "
      "title = excluded.title, url = excluded.url, excerpt = excluded.excerpt, "
      "image_path = excluded.image_path, author = excluded.author, content = excluded.content, "
      "published_at = COALESCE(?8, articles.published_at) "
      "RETURNING id");
  upsert.bind(1, sourceId)
      .bind(2, item.key)
      .bind(3, item.title)
      .bind(4, item.link)
      .bindOptional(5, item.excerpt)
      .bindOptional(6, item.imageUrl)
      .bindOptional(7, item.author)
      .bindOptional(8, item.publishedAt)
      .bindOptional(9, item.content)
      .bind(10, now);
  upsert.step();
  std::int64_t id = upsert.integer(0);
  upsert.reset();
  db_.prepare("DELETE FROM article_search WHERE rowid = ?1").bind(1, id).run();
  db_.prepare("INSERT INTO article_search (rowid, title, excerpt, body) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, id)
      .bind(2, item.title)
      .bind(3, item.excerpt.value_or(""))
      .bind(4, item.content ? summarizeHtml(*item.content).text : "")
      .run();
}

void FeedArticles::markRead(std::int64_t sourceId, std::int64_t now) {
  db_.prepare("UPDATE sources SET read_at = ?2 WHERE id = ?1").bind(1, sourceId).bind(2, now).run();
}

std::vector<SourceToRead> FeedArticles::unreadSince(std::int64_t userId, std::int64_t readSince) {
  auto rows = db_.prepare(
      "SELECT src.id, src.url FROM subscriptions s JOIN sources src ON src.id = s.source_id "
      "WHERE s.user_id = ?1 AND src.demo_key IS NULL AND src.type != 'newsapi' "
      "AND (src.read_at IS NULL OR src.read_at < ?2)");
  rows.bind(1, userId).bind(2, readSince);
  std::vector<SourceToRead> sources;
  while (rows.step()) sources.push_back({rows.integer(0), rows.text(1)});
  return sources;
}

}  // namespace orvane::service
