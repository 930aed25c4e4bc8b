#include "feeds/feed_articles.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "feeds/html_summary.h"
#include "store/database.h"

namespace orvane::service {

namespace {

// The time each item is stored with. An undated item takes the read's time, yet never
// rises above the dated item the feed lists before it: it sits a millisecond below the
// item above it in the document, and those before the first dated item sit right below
// that one. A feed without dates keeps its order from the read's time down.
std::vector<std::int64_t> storedTimes(const std::vector<FeedItem>& items, std::int64_t now) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  auto firstDated = std::find_if(items.begin(), items.end(),
                                 [](const FeedItem& item) { return item.publishedAt.has_value(); });
  if (firstDated != items.end()) {
    auto first = order.begin() + (firstDated - items.begin());
    std::rotate(order.begin(), first, first + 1);
  }
  std::vector<std::int64_t> times(items.size());
  std::int64_t above = now + 1;
  for (std::size_t index : order) {
    const std::optional<std::int64_t>& published = items[index].publishedAt;
    times[index] = published ? *published : std::min(above - 1, now);
    above = times[index];
  }
  return times;
}

}  // namespace

std::vector<std::int64_t> FeedArticles::store(std::int64_t sourceId, const FeedDocument& document,
                                              std::int64_t now) {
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
  std::vector<std::int64_t> times = storedTimes(document.items, now);
  std::vector<std::int64_t> changed;
  // The whole document (older items stay from earlier reads). Last first: new items of the
  // same time are then listed in the feed's order.
  for (std::size_t i = document.items.size(); i-- > 0;) {
    auto [id, isNew] = storeItem(sourceId, document.items[i], times[i]);
    if (isNew) changed.push_back(id);
  }
  return changed;
}

std::pair<std::int64_t, bool> FeedArticles::storeItem(std::int64_t sourceId, const FeedItem& item,
                                                      std::int64_t undatedTime) {
  // An item seen before keeps its id and, when the feed gives no date, its first one; its
  // analysis, unless its title or text changed.
  auto upsert = db_.prepare(
      "INSERT INTO articles (source_id, feed_key, title, url, excerpt, image_path, author, "
      "published_at, content) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, COALESCE(?8, ?10), ?9) "
      "ON CONFLICT (source_id, feed_key) WHERE feed_key IS NOT NULL DO UPDATE SET "
      "title = excluded.title, url = excluded.url, excerpt = excluded.excerpt, "
      "image_path = excluded.image_path, author = excluded.author, content = excluded.content, "
      "published_at = COALESCE(?8, articles.published_at), "
      "analysed_at = CASE WHEN articles.title IS excluded.title AND articles.content IS "
      "excluded.content AND articles.excerpt IS excluded.excerpt THEN articles.analysed_at END "
      "RETURNING id, analysed_at IS NULL");
  upsert.bind(1, sourceId)
      .bind(2, item.key)
      .bind(3, item.title)
      .bind(4, item.link)
      .bindOptional(5, item.excerpt)
      .bindOptional(6, item.imageUrl)
      .bindOptional(7, item.author)
      .bindOptional(8, item.publishedAt)
      .bindOptional(9, item.content)
      .bind(10, undatedTime);
  upsert.step();
  std::int64_t id = upsert.integer(0);
  bool isNew = upsert.flag(1);
  upsert.reset();
  db_.prepare("DELETE FROM article_search WHERE rowid = ?1").bind(1, id).run();
  db_.prepare("INSERT INTO article_search (rowid, title, excerpt, body) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, id)
      .bind(2, item.title)
      .bind(3, item.excerpt.value_or(""))
      .bind(4, item.content ? summarizeHtml(*item.content).text : "")
      .run();
  return {id, isNew};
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
