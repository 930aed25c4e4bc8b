// The database file: created by the first statement (its folder too), upgraded from every
// earlier version, left alone when a later version wrote it, and the checks on its flags. Old files
// are written here with plain SQL, as earlier versions of the program left them.
#include <glib.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/db/app_database.h"
#include "core/models/iso_time.h"
#include "support/article_ids.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using sqlite::Connection;
using testing::idsOf;
using testing::runTask;
using testing::TempDir;

struct ColumnInfo {
  std::string name;
  std::string type;
  bool notNull = false;
  std::optional<std::string> defaultValue;
  bool operator==(const ColumnInfo&) const = default;
};

// Reads the table through a connection of its own, so it sees what is in the file and not what an
// AppDatabase holds in memory. The rows come in the table's column order; a table that does not
// exist gives an empty list.
std::vector<ColumnInfo> columnsOf(const std::filesystem::path& file, const std::string& table) {
  Connection raw(file);
  // NOTNULL is an operator in SQLite's grammar, so the column of that name has to be quoted; the
  // raw string spares escaping the quotes.
  auto query =
      raw.prepare(R"(SELECT name, type, "notnull", dflt_value FROM pragma_table_info(?1))");
  query.bind(1, table);
  std::vector<ColumnInfo> columns;
  while (query.step()) {
    // dflt_value is NULL for a column without a default, which must stay distinct from a default
    // given as text, such as "0".
    columns.push_back({query.text(0), query.text(1), query.flag(2), query.optionalText(3)});
  }
  return columns;
}

std::vector<std::string> namesOf(const std::vector<ColumnInfo>& columns) {
  std::vector<std::string> names;
  for (const auto& column : columns) names.push_back(column.name);
  return names;
}

// Works on its own copy. Names are unique within a table, so the result does not depend on the
// order the columns came in.
std::vector<ColumnInfo> sortedByName(std::vector<ColumnInfo> columns) {
  std::sort(columns.begin(), columns.end(),
            [](const ColumnInfo& a, const ColumnInfo& b) { return a.name < b.name; });
  return columns;
}

// The indexes made by a statement (not those of the primary keys), with their columns.
std::vector<std::string> indexesOf(const std::filesystem::path& file) {
  Connection raw(file);
  // An index that SQLite makes by itself for a constraint has a NULL sql in sqlite_master, which
  // is what the filter goes by. Each row becomes one string, such as
  // "cached_articles_by_age(published_at, id, is_saved)".
  auto query = raw.prepare(
      "SELECT m.name || '(' || group_concat(i.name, ', ') || ')' FROM sqlite_master AS m, "
      "pragma_index_info(m.name) AS i WHERE m.type = 'index' AND m.sql IS NOT NULL "
      "GROUP BY m.name ORDER BY m.name");
  std::vector<std::string> indexes;
  while (query.step()) indexes.push_back(query.text(0));
  return indexes;
}

// Listed by index name, because indexesOf sorts that way and the tests compare the lists element
// by element. The order of columns inside the brackets counts too.
const std::vector<std::string> kIndexes = {
    "cached_articles_by_age(published_at, id, is_saved)",
    "cached_articles_saved_cards(is_saved, id, source_id, source_title, source_icon_url, "
    "source_type, title, url, discussion_url, author, excerpt, image_url, published_at, is_read, "
    "has_content, cached_at)",
    "cached_articles_unsaved_rows(is_saved, id)"};

std::int64_t userVersionOf(const std::filesystem::path& file) {
  Connection raw(file);
  return raw.userVersion();
}

// The first statement opens the file.
void touch(AppDatabase& database) {
  // The result is dropped and no article 1 needs to exist: the lookup is run only for its effect
  // on the file.
  runTask(database.articleById(1));
}

// The column order of a newly created table. An upgraded table holds the same columns in another
// order, since added ones go to the end; there "content" comes after "cached_at", for example.
const std::vector<std::string> kFinalColumns = {"id",
                                                "source_id",
                                                "source_title",
                                                "source_icon_url",
                                                "source_type",
                                                "title",
                                                "url",
                                                "discussion_url",
                                                "author",
                                                "excerpt",
                                                "content",
                                                "image_url",
                                                "published_at",
                                                "is_read",
                                                "is_saved",
                                                "has_content",
                                                "deep_dive_json",
                                                "translation_json",
                                                "cached_at",
                                                "ai_summary",
                                                "topics_json"};

TEST(SchemaTest, FirstStatementCreatesBothTablesAtTheCurrentVersion) {
  TempDir dir;
  const auto file = dir / "orvane.sqlite";
  AppDatabase database(file);
  // Constructing the database must not touch the disk; the file may appear only with the statement
  // below.
  EXPECT_FALSE(std::filesystem::exists(file));

  touch(database);
  EXPECT_EQ(userVersionOf(file), AppDatabase::schemaVersion);
  EXPECT_EQ(namesOf(columnsOf(file, "cached_articles")), kFinalColumns);
  EXPECT_EQ(columnsOf(file, "saved_articles"),
            (std::vector<ColumnInfo>{{"article_id", "INTEGER", true, std::nullopt},
                                     {"saved_at", "INTEGER", true, std::nullopt}}));
  EXPECT_EQ(indexesOf(file), kIndexes) << "the two primary keys are the tables' row ids";
  // This is a global variable of SQLite, shared by the whole process, so it is checked after a
  // database has been opened. The comparison is of the text, not of the pointers.
  EXPECT_STREQ(sqlite3_temp_directory, g_get_tmp_dir());
}

// The oldest layout, nine columns. The later layouts are built from it by adding columns, so this
// text has to stay as it is.
constexpr char kVersionOneCachedArticles[] =
    "CREATE TABLE cached_articles (id INTEGER NOT NULL, source_id INTEGER, title TEXT NOT NULL, "
    "url TEXT NOT NULL, author TEXT, excerpt TEXT, image_url TEXT, published_at INTEGER, "
    "cached_at INTEGER NOT NULL, PRIMARY KEY (id))";
constexpr char kSavedArticles[] =
    "CREATE TABLE saved_articles (article_id INTEGER NOT NULL, saved_at INTEGER NOT NULL, "
    "PRIMARY KEY (article_id))";
// SQLite adds a NOT NULL column to a table only with a default that is not NULL. The defaults and
// checks also have to match those of a new file, or the comparison of definitions in the upgrade
// test would differ.
constexpr char kVersionTwoColumns[] =
    "ALTER TABLE cached_articles ADD COLUMN source_title TEXT;"
    "ALTER TABLE cached_articles ADD COLUMN source_icon_url TEXT;"
    "ALTER TABLE cached_articles ADD COLUMN source_type TEXT;"
    "ALTER TABLE cached_articles ADD COLUMN content TEXT;"
    "ALTER TABLE cached_articles ADD COLUMN is_read INTEGER NOT NULL DEFAULT 0 "
    "CHECK (is_read IN (0, 1));"
    "ALTER TABLE cached_articles ADD COLUMN is_saved INTEGER NOT NULL DEFAULT 0 "
    "CHECK (is_saved IN (0, 1));"
    "ALTER TABLE cached_articles ADD COLUMN has_content INTEGER NOT NULL DEFAULT 0 "
    "CHECK (has_content IN (0, 1))";
constexpr char kVersionThreeColumns[] =
    "ALTER TABLE cached_articles ADD COLUMN deep_dive_json TEXT;"
    "ALTER TABLE cached_articles ADD COLUMN translation_json TEXT";

// Runs statements separated by semicolons (none of them holds one).
void executeAll(Connection& raw, const std::string& statements) {
  // With "A;B" the first pass runs "A" and moves start to 2; the second finds no semicolon, takes
  // the end of the text, runs "B" and leaves start past the end. A semicolon at the very end
  // yields no empty statement, and an empty text runs nothing.
  std::size_t start = 0;
  while (start < statements.size()) {
    std::size_t end = statements.find(';', start);
    if (end == std::string::npos) end = statements.size();
    raw.run(statements.substr(start, end - start));
    start = end + 1;
  }
}

constexpr char kVersionFourColumns[] = "ALTER TABLE cached_articles ADD COLUMN discussion_url TEXT";
constexpr char kVersionFiveColumns[] =
    "ALTER TABLE cached_articles ADD COLUMN ai_summary TEXT;"
    "ALTER TABLE cached_articles ADD COLUMN topics_json TEXT";

// A file as the program of `version` left it, with two articles and one of them saved.
void writeOldFile(const std::filesystem::path& file, int version) {
  // The tables are created without IF NOT EXISTS, so the file must not hold them yet. The
  // connection closes on return, before the caller opens the file in another way.
  Connection raw(file);
  raw.run(kVersionOneCachedArticles);
  raw.run(kSavedArticles);
  // The steps add up: version 3 gets the columns of versions 2 and 3, in the order real upgrades
  // would have appended them.
  if (version >= 2) executeAll(raw, kVersionTwoColumns);
  if (version >= 3) executeAll(raw, kVersionThreeColumns);
  if (version >= 4) raw.run(kVersionFourColumns);
  if (version >= 5) executeAll(raw, kVersionFiveColumns);
  // Names only columns of version 1, so the same insert fits every version and the newer columns
  // take their defaults. Article 8 leaves out whatever may be NULL, to cover the empty side of
  // each field.
  raw.run(
      "INSERT INTO cached_articles (id, source_id, title, url, author, excerpt, image_url, "
      "published_at, cached_at) VALUES (7, 3, 'Primo', 'https://example.it/7', 'Ada', 'In breve', "
      "NULL, 1714552200, 1714560000), (8, NULL, 'Secondo', 'https://example.it/8', NULL, NULL, "
      "NULL, NULL, 1714560000)");
  // Only the list table records that article 7 is saved. Where the is_saved column exists it still
  // holds 0, so the upgrade has to bring the two into line.
  raw.run("INSERT INTO saved_articles (article_id, saved_at) VALUES (7, 1714561111)");
  raw.run("PRAGMA user_version = " + std::to_string(version));
}

struct UpgradeCase {
  int version;
  std::vector<std::string> added;  // in the order the upgrade adds them
};

class UpgradeTest : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeTest, GainsTheMissingColumnsAndKeepsItsRows) {
  TempDir dir;
  const auto file = dir / "orvane.sqlite";
  writeOldFile(file, GetParam().version);
  // Both column lists have to be read before the first statement below, which upgrades the file.
  const auto before = columnsOf(file, "cached_articles");
  const auto savedBefore = columnsOf(file, "saved_articles");

  AppDatabase database(file);
  auto first = runTask(database.articleById(7));
  auto second = runTask(database.articleById(8));

  EXPECT_EQ(userVersionOf(file), AppDatabase::schemaVersion);
  const auto after = columnsOf(file, "cached_articles");
  auto added = namesOf(after);
  // ALTER TABLE appends columns, so dropping as many names as there were before leaves the added
  // ones. From version 1, 21 names less the first 9 leave 12. This relies on the upgrade never
  // removing a column.
  added.erase(added.begin(), added.begin() + static_cast<long>(before.size()));
  EXPECT_EQ(added, GetParam().added);
  EXPECT_EQ(columnsOf(file, "saved_articles"), savedBefore);
  EXPECT_EQ(indexesOf(file), kIndexes);

  TempDir fresh;
  AppDatabase created(fresh / "orvane.sqlite");
  touch(created);
  // Sorted because the order differs between an upgraded and a new table; what has to agree is the
  // set of columns and their definitions.
  EXPECT_EQ(sortedByName(after),
            sortedByName(columnsOf(fresh / "orvane.sqlite", "cached_articles")))
      << "an upgraded file has the columns of a new one, definitions included";

  // Stops the test here if either article is missing, since the lines below dereference both.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->title, "Primo");
  EXPECT_EQ(first->url, "https://example.it/7");
  EXPECT_EQ(first->author, "Ada");
  // The 1714552200 stored by writeOldFile, read as seconds since 1970 in UTC.
  EXPECT_EQ(first->publishedAt, parseIsoDateTime("2024-05-01T08:30:00Z"));
  EXPECT_EQ(second->publishedAt, std::nullopt);
  // The article of the saved list comes out saved, whatever flag the old file gave it.
  EXPECT_TRUE(first->isSaved);
  EXPECT_FALSE(second->isSaved);
  for (const auto& article : {*first, *second}) {
    EXPECT_FALSE(article.isRead);
    EXPECT_FALSE(article.hasContent);
    EXPECT_EQ(article.content, std::nullopt);
    EXPECT_EQ(article.deepDive, std::nullopt);
    EXPECT_EQ(article.storedTranslation, std::nullopt);
    EXPECT_EQ(article.discussionUrl, std::nullopt);
    EXPECT_EQ(article.aiSummary, std::nullopt);
    EXPECT_TRUE(article.topics.empty());
  }
  ASSERT_TRUE(first->source);
  EXPECT_EQ(first->source->id, 3);
  // The old row has a source id but NULL for the source's title and type; they read as an empty
  // title and as "rss". Article 8 has no source id and so gets no source at all.
  EXPECT_EQ(first->source->title, "");
  EXPECT_EQ(first->source->type, "rss");
  EXPECT_FALSE(second->source);
  auto saved = runTask(database.localSavedArticles());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].id, 7);

  // The saved article outlives a feed copy without it, though its flag reads clear.
  runTask(database.replaceCachedFeed({}));
  // Article 8 is neither in the new, empty feed nor saved, so its row goes, while article 7 stays.
  EXPECT_EQ(runTask(database.articleById(8)), std::nullopt);
  saved = runTask(database.localSavedArticles());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].id, 7);
}

// Each list is the tail of the one for version 1, starting where that version's own columns end. A
// further column has to be appended to every list here and put in kFinalColumns. Version 5 adds
// none, yet still has to gain the indexes and the new version number.
INSTANTIATE_TEST_SUITE_P(
    OlderVersions, UpgradeTest,
    ::testing::Values(UpgradeCase{1,
                                  {"source_title", "source_icon_url", "source_type", "content",
                                   "is_read", "is_saved", "has_content", "deep_dive_json",
                                   "translation_json", "discussion_url", "ai_summary",
                                   "topics_json"}},
                      UpgradeCase{2,
                                  {"deep_dive_json", "translation_json", "discussion_url",
                                   "ai_summary", "topics_json"}},
                      UpgradeCase{3, {"discussion_url", "ai_summary", "topics_json"}},
                      UpgradeCase{4, {"ai_summary", "topics_json"}},
                      // As a program of version 5 left it, had it not made the index.
                      UpgradeCase{5, {}}),
    [](const auto& info) { return "Version" + std::to_string(info.param.version); });

// A later program upgrades its own file by its version: this one must leave that as it is (or
// the later one would add its columns again and fail), and use the columns it knows.
TEST(SchemaTest, LaterVersionIsLeftAsItIs) {
  TempDir dir;
  const auto file = dir / "orvane.sqlite";
  writeOldFile(file, AppDatabase::schemaVersion);
  {
    // The block closes this connection before AppDatabase opens the file.
    Connection raw(file);
    // As programs from version 6 on keep it: a row of the saved list has its flag set.
    raw.run("UPDATE cached_articles SET is_saved = 1 WHERE id = 7");
    raw.run("ALTER TABLE cached_articles ADD COLUMN summary_json TEXT");
    raw.run("UPDATE cached_articles SET summary_json = '{}' WHERE id = 7");
    // Has to be higher than AppDatabase::schemaVersion, or the file would no longer count as a
    // later one; raise it, and the 7 expected below, when the schema version gets there.
    raw.run("PRAGMA user_version = 7");
  }
  const auto later = columnsOf(file, "cached_articles");

  // The second run meets a file this program has already written to, and must leave it just as
  // untouched. Its upsert finds row 9 already present.
  for (int run = 0; run < 2; ++run) {
    AppDatabase database(file);
    Article article;
    article.id = 7;
    article.title = "Nuovo";
    Article added;
    added.id = 9;
    runTask(database.upsertArticles({article, added}));
    runTask(database.saveArticle(added));
    ASSERT_TRUE(runTask(database.articleById(7)));
    EXPECT_EQ(runTask(database.articleById(7))->title, "Nuovo");
    EXPECT_EQ(idsOf(runTask(database.localSavedArticles())), (std::vector<std::int64_t>{9, 7}));
    // Articles 7 and 8 from the old file and the added 9; the second run updates rows and adds
    // none.
    EXPECT_EQ(runTask(database.cachedFeed()).size(), 3u);
  }

  EXPECT_EQ(userVersionOf(file), 7);
  EXPECT_EQ(columnsOf(file, "cached_articles"), later);
  // writeOldFile makes no indexes, so an empty list shows that none was added to the later file.
  EXPECT_TRUE(indexesOf(file).empty());
  Connection raw(file);
  // Article 7 was upserted twice by then. A statement that replaced the whole row, instead of
  // updating the known columns, would have reset this one to NULL.
  auto kept = raw.prepare("SELECT summary_json FROM cached_articles WHERE id = 7");
  ASSERT_TRUE(kept.step());
  EXPECT_EQ(kept.optionalText(0), "{}") << "a column of the later version keeps its value";
}

// The desktop may name a documents folder that does not exist yet.
TEST(SchemaTest, MissingFolderIsCreated) {
  TempDir dir;
  // Two levels of folders are missing, so creating just the last one would not be enough. Here the
  // first statement is a write, where the other tests begin with a read.
  const auto file = dir / "Documenti" / "Orvane" / "orvane.sqlite";
  AppDatabase database(file);
  Article article;
  article.id = 1;
  runTask(database.upsertArticles({article}));
  EXPECT_TRUE(runTask(database.articleById(1)));
  EXPECT_EQ(userVersionOf(file), AppDatabase::schemaVersion);
}

TEST(SchemaTest, FlagOtherThanZeroOrOneIsRefused) {
  TempDir dir;
  const auto file = dir / "orvane.sqlite";
  AppDatabase database(file);
  touch(database);
  Connection raw(file);
  // Each insert fills the columns that are NOT NULL without a default, leaving the flag of 2 as
  // the only reason to refuse it. The id can stay 1 because no row is ever stored.
  for (const char* insert :
       {"INSERT INTO cached_articles (id, title, url, cached_at, is_read) VALUES (1, '', '', 0, 2)",
        "INSERT INTO cached_articles (id, title, url, cached_at, is_saved) VALUES (1, '', '', 0, "
        "2)",
        "INSERT INTO cached_articles (id, title, url, cached_at, has_content) "
        "VALUES (1, '', '', 0, 2)"}) {
    try {
      raw.run(insert);
      ADD_FAILURE() << "accepted: " << insert;
    } catch (const DatabaseError& error) {
      // An extended result code: it tells a failed CHECK from a NOT NULL or key conflict, which
      // share the plain SQLITE_CONSTRAINT.
      EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_CHECK) << insert;
    }
  }
}

TEST(SchemaTest, DateTimeIsKeptToTheWholeSecond) {
  TempDir dir;
  AppDatabase database(dir / "orvane.sqlite");
  Article article;
  article.id = 1;
  // In UTC this is 08:30:00.789. The fraction is cut off and not rounded, which would give
  // 08:30:01.
  article.publishedAt = parseIsoDateTime("2024-05-01T10:30:00.789+02:00");
  runTask(database.upsertArticles({article}));
  auto stored = runTask(database.articleById(1));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->publishedAt, parseIsoDateTime("2024-05-01T08:30:00Z"));
}

struct UnusableCase {
  const char* name;
  // A plain function pointer, so the lambdas in the cases below cannot capture anything; the
  // folder reaches them as the argument.
  std::filesystem::path (*prepare)(const TempDir& dir);  // gives the database's path
  int code;
};

class UnusableFileTest : public ::testing::TestWithParam<UnusableCase> {};

// Every statement fails with the failure of opening, the first as the later ones.
TEST_P(UnusableFileTest, EveryOperationFails) {
  TempDir dir;
  // The obstacle is in place before the database is constructed, and construction itself must not
  // throw: the error belongs to the statements.
  AppDatabase database(GetParam().prepare(dir));
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      runTask(database.cachedFeed());
      ADD_FAILURE() << "read an unusable file";
    } catch (const DatabaseError& error) {
      EXPECT_EQ(error.code(), GetParam().code);
    }
    // A write has to report the failure too, and not pass as done.
    EXPECT_THROW(runTask(database.markArticleRead(1)), DatabaseError);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest,
                         ::testing::Values(UnusableCase{"FolderIsAFile",
                                                        [](const TempDir& dir) {
                                                          // The temporary stream creates the file and closes
                                                          // it within this statement. A file now holds the
                                                          // name of the parent folder, so that folder cannot
                                                          // be created.
                                                          std::ofstream(dir / "Documenti") << "x";
                                                          return dir / "Documenti" /
                                                                 "orvane.sqlite";
                                                        },
                                                        SQLITE_CANTOPEN},
                                           UnusableCase{"PathIsAFolder",
                                                        [](const TempDir& dir) {
                                                          // The parent folder is fine here, but the path
                                                          // itself is a directory, which SQLite cannot open as
                                                          // a database.
                                                          std::filesystem::create_directory(
                                                              dir / "orvane.sqlite");
                                                          return dir / "orvane.sqlite";
                                                        },
                                                        SQLITE_CANTOPEN}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
