/*
 * Keeps briefings as rows whose title and intro have their own columns, while the three item lists
 * share one JSON text. Reads go through a common column list and one row reader, and writes
 * replace the row of the same user and day. Each statement filters by or writes the user id.
 */
#include "briefing/briefing_store.h"

#include "store/database.h"

namespace orvane::service {

namespace {

// readBriefing takes the columns by position, so a change of order here must be made there too.
constexpr std::string_view kColumns =
    "SELECT id, day, title, intro, content, created_at FROM briefings ";

StoredBriefing readBriefing(const Statement& row) {
  StoredBriefing briefing{row.integer(0), row.text(1), {}, row.integer(5)};
  briefing.content.title = row.text(2);
  briefing.content.intro = row.text(3);
  // Parsing without exceptions gives a non-object for broken text; the three lists then stay empty
  // arrays and the title and intro are still returned.
  auto content = nlohmann::json::parse(row.text(4), nullptr, false);
  if (content.is_object()) {
    briefing.content.top = content.value("top", nlohmann::json::array());
    briefing.content.topics = content.value("topics", nlohmann::json::array());
    briefing.content.brief = content.value("brief", nlohmann::json::array());
  }
  return briefing;
}

// The user's (?1) briefing that `where` selects with `key` as ?2.
template <typename Key>
std::optional<StoredBriefing> findOne(Database& db, std::string_view where, std::int64_t userId,
                                      const Key& key) {
  // The condition has to use ?1 for the user and ?2 for the key, as these are the numbers bound
  // next.
  auto statement = db.prepare(std::string(kColumns) + std::string(where));
  statement.bind(1, userId).bind(2, key);
  if (!statement.step()) return std::nullopt;
  return readBriefing(statement);
}

}  // namespace

std::optional<StoredBriefing> BriefingStore::forDay(std::int64_t userId, const std::string& day) {
  return findOne(db_, "WHERE user_id = ?1 AND day = ?2", userId, day);
}

std::optional<StoredBriefing> BriefingStore::byId(std::int64_t userId, std::int64_t id) {
  return findOne(db_, "WHERE user_id = ?1 AND id = ?2", userId, id);
}

std::vector<StoredBriefing> BriefingStore::recent(std::int64_t userId, int limit) {
  auto statement =
      db_.prepare(std::string(kColumns) + "WHERE user_id = ?1 ORDER BY day DESC, id DESC LIMIT ?2");
  statement.bind(1, userId).bind(2, std::int64_t{limit});
  std::vector<StoredBriefing> briefings;
  while (statement.step()) briefings.push_back(readBriefing(statement));
  return briefings;
}

StoredBriefing BriefingStore::save(std::int64_t userId, const std::string& day,
                                   const ComposedBriefing& content, std::int64_t createdAt) {
  nlohmann::json parts = {
      {"top", content.top}, {"topics", content.topics}, {"brief", content.brief}};
  // The conflict clause updates the existing row in place, which keeps its id. When the lists are
  // written out, invalid UTF-8 is replaced instead of raising an exception.
  db_.prepare(
         "INSERT INTO briefings (user_id, day, title, intro, content, created_at) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (user_id, day) DO UPDATE SET "
         "title = excluded.title, intro = excluded.intro, content = excluded.content, "
         "created_at = excluded.created_at")
      .bind(1, userId)
      .bind(2, day)
      .bind(3, content.title)
      .bind(4, content.intro)
      .bind(5, parts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
      .bind(6, createdAt)
      .run();
  // Reading the row back supplies the id, whether it was inserted or updated.
  return forDay(userId, day).value();
}

void BriefingStore::removeBefore(std::int64_t userId, const std::string& day) {
  // Days in the form "YYYY-MM-DD" sort as text in calendar order, so "2024-04-30" comes before
  // "2024-05-01"; the given day itself stays.
  db_.prepare("DELETE FROM briefings WHERE user_id = ?1 AND day < ?2")
      .bind(1, userId)
      .bind(2, day)
      .run();
}

}  // namespace orvane::service
