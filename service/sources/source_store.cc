/*
 * Maintains each user's subscriptions on top of source rows shared by all users. A new entry needs
 * a source id first, as sourceFor gives it, then follow writes the subscription and its tags. Tag
 * rows hang on the subscription through a foreign key with cascades, so move and unfollow touch
 * one table only. Nothing here opens a transaction: a caller that needs several writes to hold
 * together must wrap them in one.
 */
#include "sources/source_store.h"

#include <algorithm>

#include "store/database.h"
#include "text/unicode_text.h"

namespace orvane::service {

std::vector<FollowedSource> SourceStore::_read(std::int64_t userId,
                                               std::optional<std::int64_t> sourceId) {
  // A NULL ?2 switches the source filter off, so one query serves both the whole list and a single
  // entry. The rowid settles the order of entries with equal created_at.
  auto rows = db_.prepare(
      "SELECT src.id, src.type, src.url, src.title, src.site_url, src.icon_path, "
      "s.custom_title, s.category FROM subscriptions s JOIN sources src ON src.id = s.source_id "
      "WHERE s.user_id = ?1 AND (?2 IS NULL OR s.source_id = ?2) "
      "ORDER BY s.created_at, s.rowid");
  rows.bind(1, userId);
  if (sourceId) {
    rows.bind(2, *sourceId);
  } else {
    rows.bindNull(2);
  }
  std::vector<FollowedSource> result;
  while (rows.step()) {
    result.push_back({rows.integer(0),
                      rows.text(1),
                      rows.text(2),
                      rows.optionalText(3),
                      rows.optionalText(4),
                      rows.optionalText(5),
                      rows.optionalText(6),
                      rows.optionalText(7),
                      {}});
  }
  for (FollowedSource& source : result) source.tags = _tags(userId, source.id);
  return result;
}

std::vector<std::string> SourceStore::_tags(std::int64_t userId, std::int64_t sourceId) {
  auto rows = db_.cached(
      "SELECT tag FROM subscription_tags WHERE user_id = ?1 AND source_id = ?2 "
      "ORDER BY position");
  rows->bind(1, userId).bind(2, sourceId);
  std::vector<std::string> tags;
  while (rows->step()) tags.push_back(rows->text(0));
  return tags;
}

std::vector<FollowedSource> SourceStore::followed(std::int64_t userId) {
  return _read(userId, std::nullopt);
}

// The primary key (user_id, source_id) allows at most one row, and none means the user does not
// follow the source.
std::optional<FollowedSource> SourceStore::followedOne(std::int64_t userId, std::int64_t sourceId) {
  auto found = _read(userId, sourceId);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

std::optional<KnownSource> SourceStore::known(const std::string& url) {
  // The index on url is not unique, so several rows may share an address; taking the lowest id
  // makes repeated calls agree on one. The text is compared exactly.
  auto row = db_.prepare(
      "SELECT id, type, title, site_url, icon_path, demo_key IS NOT NULL FROM sources "
      "WHERE url = ?1 ORDER BY id LIMIT 1");
  row.bind(1, url);
  if (!row.step()) return std::nullopt;
  return KnownSource{row.integer(0),      row.text(1),         row.optionalText(2),
                     row.optionalText(3), row.optionalText(4), row.flag(5)};
}

std::int64_t SourceStore::sourceFor(const std::string& type, const std::string& url,
                                    std::int64_t now) {
  // A known address keeps its stored type; the type argument counts only for a new row.
  if (auto existing = known(url)) return existing->id;
  db_.prepare("INSERT INTO sources (type, url, created_at) VALUES (?1, ?2, ?3)")
      .bind(1, type)
      .bind(2, url)
      .bind(3, now)
      .run();
  return db_.lastInsertId();
}

std::vector<RecentTitle> SourceStore::recentTitles(std::int64_t sourceId, int limit) {
  // Articles published at the same moment come highest id first. SQLite takes a negative limit as
  // no limit.
  auto rows = db_.prepare(
      "SELECT title, published_at FROM articles WHERE source_id = ?1 "
      "ORDER BY published_at DESC, id DESC LIMIT ?2");
  rows.bind(1, sourceId).bind(2, limit);
  std::vector<RecentTitle> titles;
  while (rows.step()) titles.push_back({rows.text(0), rows.integer(1)});
  return titles;
}

void SourceStore::follow(std::int64_t userId, std::int64_t sourceId,
                         const std::optional<std::string>& customTitle,
                         const std::vector<std::string>& tags, std::int64_t now) {
  // The category is copied from the source at this moment, so later changes to the source's own do
  // not reach the subscription. An unknown source id selects no row and inserts nothing; following
  // twice breaks the primary key.
  db_.prepare(
         "INSERT INTO subscriptions (user_id, source_id, custom_title, category, created_at) "
         "SELECT ?1, ?2, ?3, category, ?4 FROM sources WHERE id = ?2")
      .bind(1, userId)
      .bind(2, sourceId)
      .bindOptional(3, customTitle)
      .bind(4, now)
      .run();
  // Must come after the insert, since tag rows reference the subscription.
  retag(userId, sourceId, tags);
}

void SourceStore::rename(std::int64_t userId, std::int64_t sourceId,
                         const std::optional<std::string>& customTitle) {
  db_.prepare("UPDATE subscriptions SET custom_title = ?3 WHERE user_id = ?1 AND source_id = ?2")
      .bind(1, userId)
      .bind(2, sourceId)
      .bindOptional(3, customTitle)
      .run();
}

void SourceStore::retag(std::int64_t userId, std::int64_t sourceId,
                        const std::vector<std::string>& tags) {
  // The old list goes first because positions restart at 0 and would collide with its keys:
  // replacing two tags by one leaves just position 0. An empty list clears the tags.
  db_.prepare("DELETE FROM subscription_tags WHERE user_id = ?1 AND source_id = ?2")
      .bind(1, userId)
      .bind(2, sourceId)
      .run();
  auto insert = db_.prepare(
      "INSERT INTO subscription_tags (user_id, source_id, position, tag) VALUES (?1, ?2, ?3, ?4)");
  for (std::size_t position = 0; position < tags.size(); ++position) {
    insert.bind(1, userId)
        .bind(2, sourceId)
        .bind(3, static_cast<std::int64_t>(position))
        .bind(4, tags[position]);
    insert.run();
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    insert.reset();
  }
}

void SourceStore::move(std::int64_t userId, std::int64_t fromSourceId, std::int64_t toSourceId) {
  // The key change cascades to the tags, and created_at stays, which keeps the place in the list.
  // The user must not already follow the target, or the primary key is violated.
  db_.prepare("UPDATE subscriptions SET source_id = ?3 WHERE user_id = ?1 AND source_id = ?2")
      .bind(1, userId)
      .bind(2, fromSourceId)
      .bind(3, toSourceId)
      .run();
}

void SourceStore::unfollow(std::int64_t userId, std::int64_t sourceId) {
  // The tags go by cascade, while the shared source row and its articles stay.
  db_.prepare("DELETE FROM subscriptions WHERE user_id = ?1 AND source_id = ?2")
      .bind(1, userId)
      .bind(2, sourceId)
      .run();
}

std::vector<TagUse> SourceStore::tagUses(std::int64_t userId) {
  auto rows =
      db_.prepare("SELECT tag, COUNT(*) FROM subscription_tags WHERE user_id = ?1 GROUP BY tag");
  rows.bind(1, userId);
  std::vector<TagUse> uses;
  while (rows.step()) uses.push_back({rows.text(0), rows.integer(1)});
  std::sort(uses.begin(), uses.end(), [](const TagUse& a, const TagUse& b) {
    std::string left = lowerCaseForm(a.tag);
    std::string right = lowerCaseForm(b.tag);
    // Tags differing only in case are counted apart but sorted side by side; the exact text breaks
    // the tie, so "News" precedes "news".
    return left != right ? left < right : a.tag < b.tag;
  });
  return uses;
}

}  // namespace orvane::service
