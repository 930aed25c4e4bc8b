#include "core/db/schema.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane::db {

namespace {

struct Column {
  std::string_view name;
  std::string_view definition;
};

// The columns of "cached_articles" in table order.
constexpr Column kCachedArticleColumns[] = {
    {"id", R"("id" INTEGER NOT NULL)"},
    {"source_id", R"("source_id" INTEGER)"},
    {"source_title", R"("source_title" TEXT)"},
    {"source_icon_url", R"("source_icon_url" TEXT)"},
    {"source_type", R"("source_type" TEXT)"},
    {"title", R"("title" TEXT NOT NULL)"},
    {"url", R"("url" TEXT NOT NULL)"},
    {"discussion_url", R"("discussion_url" TEXT)"},
    {"author", R"("author" TEXT)"},
    {"excerpt", R"("excerpt" TEXT)"},
    {"content", R"("content" TEXT)"},
    {"image_url", R"("image_url" TEXT)"},
    {"published_at", R"("published_at" INTEGER)"},
    {"is_read", R"("is_read" INTEGER NOT NULL DEFAULT 0 CHECK ("is_read" IN (0, 1)))"},
    {"is_saved", R"("is_saved" INTEGER NOT NULL DEFAULT 0 CHECK ("is_saved" IN (0, 1)))"},
    {"has_content", R"("has_content" INTEGER NOT NULL DEFAULT 0 CHECK ("has_content" IN (0, 1)))"},
    {"deep_dive_json", R"("deep_dive_json" TEXT)"},
    {"translation_json", R"("translation_json" TEXT)"},
    {"cached_at", R"("cached_at" INTEGER NOT NULL)"},
    {"ai_summary", R"("ai_summary" TEXT)"},
    {"topics_json", R"("topics_json" TEXT)"},
};

constexpr char kCreateSavedArticles[] =
    R"(CREATE TABLE IF NOT EXISTS "saved_articles" ()"
    R"("article_id" INTEGER NOT NULL, "saved_at" INTEGER NOT NULL, PRIMARY KEY ("article_id")))";

// The account's small values kept with its articles (the last briefing, the reader's text size),
// each a JSON text under its key.
constexpr char kCreateKeptValues[] =
    R"(CREATE TABLE IF NOT EXISTS "kept_values" ()"
    R"("key" TEXT NOT NULL, "value" TEXT NOT NULL, PRIMARY KEY ("key")))";

// In the order of the feed copy, which is read from it instead of from the rows with their
// full texts.
constexpr char kCreateDirectoryIndex[] =
    R"(CREATE INDEX IF NOT EXISTS "cached_articles_by_age" )"
    R"(ON "cached_articles" ("published_at", "id", "is_saved"))";

// The unsaved rows alone, few whatever the table's size: the rows a new feed page replaces.
// Both partial indexes begin with the flag they hold one value of, so that a query naming
// that value is served by them alone.
constexpr char kCreateUnsavedIndex[] =
    R"(CREATE INDEX IF NOT EXISTS "cached_articles_unsaved_rows" )"
    R"(ON "cached_articles" ("is_saved", "id") WHERE "is_saved" = 0)";

// What a card of the saved list shows, for the saved rows alone: the list is read from it,
// never from the rows with their full texts.
constexpr char kCreateSavedCardsIndex[] =
    R"(CREATE INDEX IF NOT EXISTS "cached_articles_saved_cards" ON "cached_articles" ()"
    R"("is_saved", "id", "source_id", "source_title", "source_icon_url", "source_type", )"
    R"("title", "url", "discussion_url", "author", "excerpt", "image_url", "published_at", )"
    R"("is_read", "has_content", "cached_at") WHERE "is_saved" = 1)";

// Early versions could leave the flag of a row of the saved list clear.
constexpr char kFlagSavedRows[] =
    R"(UPDATE "cached_articles" SET "is_saved" = 1 WHERE "is_saved" = 0 AND "id" IN )"
    R"((SELECT "article_id" FROM "saved_articles"))";

constexpr char kCountIndexes[] =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
    "('cached_articles_by_age', 'cached_articles_unsaved_rows', 'cached_articles_saved_cards')";

constexpr char kSetVersion[] = "PRAGMA user_version = 6";
static_assert(schemaVersion == 6, "kSetVersion writes the schema version");

// The upgrade steps: a file whose version is below `below` gains `columns`, in this order.
struct UpgradeStep {
  int below;
  std::initializer_list<std::string_view> columns;
};

const UpgradeStep kUpgradeSteps[] = {
    {2,
     {"source_title", "source_icon_url", "source_type", "content", "is_read", "is_saved",
      "has_content"}},
    {3, {"deep_dive_json", "translation_json"}},
    {4, {"discussion_url"}},
    {5, {"ai_summary", "topics_json"}},
};

std::string_view definitionOf(std::string_view name) {
  for (const auto& column : kCachedArticleColumns) {
    if (column.name == name) return column.definition;
  }
  return {};
}

std::string createCachedArticles() {
  std::string sql = R"(CREATE TABLE IF NOT EXISTS "cached_articles" ()";
  for (const auto& column : kCachedArticleColumns) {
    sql += column.definition;
    sql += ", ";
  }
  sql += R"(PRIMARY KEY ("id")))";
  return sql;
}

void create(sqlite::Connection& connection) {
  connection.run(createCachedArticles());
  connection.run(kCreateSavedArticles);
  connection.run(kCreateKeptValues);
}

void upgrade(sqlite::Connection& connection, std::int64_t version) {
  for (const auto& step : kUpgradeSteps) {
    if (version >= step.below) continue;
    for (auto name : step.columns) {
      std::string sql = R"(ALTER TABLE "cached_articles" ADD COLUMN )";
      sql += definitionOf(name);
      connection.run(sql);
    }
  }
  connection.run(kCreateKeptValues);
}

bool hasEveryIndex(sqlite::Connection& connection) {
  auto count = connection.prepare(kCountIndexes);
  return count.step() && count.integer(0) == 3;
}

}  // namespace

void migration(sqlite::Connection& connection) {
  const std::int64_t version = connection.userVersion();
  if (version > schemaVersion) return;
  // An up-to-date file is only read here, so that opening it never waits for another
  // program's write lock.
  if (version == schemaVersion && hasEveryIndex(connection)) return;
  sqlite::Transaction transaction(connection);
  if (version == 0) {
    create(connection);
  } else if (version < schemaVersion) {
    upgrade(connection, version);
    connection.run(kFlagSavedRows);
  }
  connection.run(kCreateDirectoryIndex);
  connection.run(kCreateUnsavedIndex);
  connection.run(kCreateSavedCardsIndex);
  if (version != schemaVersion) connection.run(kSetVersion);
  transaction.commit();
}

std::vector<std::string_view> cachedArticleColumnNames() {
  std::vector<std::string_view> names;
  for (const auto& column : kCachedArticleColumns) names.push_back(column.name);
  return names;
}

}  // namespace orvane::db
