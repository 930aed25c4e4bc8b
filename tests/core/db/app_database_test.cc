// The cache operations against a real file: the merge rules of a newer copy, the feed copy,
// the local saved list, updates by id, unreadable stored JSON, failed transactions, and the
// order of statements issued by several callers at once.
#include "core/db/app_database.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/models/iso_time.h"
#include "support/article_ids.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"
#include "text/field_limits.h"

namespace orvane {
namespace {

using sqlite::Connection;
using testing::idsOf;
using testing::runTask;
using testing::TempDir;

// An empty title asks for the default one, so this helper cannot make an article without a title.
// The publication time stays unset, which puts the article among the undated ones of the feed.
Article article(std::int64_t id, std::string title = "") {
  Article made;
  made.id = id;
  made.title = title.empty() ? "Articolo " + std::to_string(id) : std::move(title);
  made.url = "https://example.it/" + std::to_string(id);
  return made;
}

// Both ends are included: 15 to 34 gives twenty articles.
std::vector<Article> articles(std::int64_t first, std::int64_t last) {
  std::vector<Article> list;
  for (auto id = first; id <= last; ++id) list.push_back(article(id));
  return list;
}

std::vector<std::int64_t> range(std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> ids;
  for (auto id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

DeepDive deepDive(const std::string& what) {
  return DeepDive{what, {"uno"}, "Contesto", std::nullopt, std::nullopt};
}

// Two chunks, of which only the first has a translation. A stored copy of this page therefore
// reads back as 2 chunks in total and 1 done.
TranslationPage translation(const std::string& html) {
  return TranslationPage{2, {{0, "<p>one</p>", html}, {1, "<p>two</p>", std::nullopt}}};
}

class AppDatabaseTest : public ::testing::Test {
 protected:
  // Reads through a connection of its own, so it sees what has been committed to the file and not
  // what the store may hold in memory. Wait for pending writes before calling it.
  std::vector<std::int64_t> storedIds() {
    Connection raw(file);
    auto query = raw.prepare("SELECT id FROM cached_articles ORDER BY id");
    std::vector<std::int64_t> ids;
    while (query.step()) ids.push_back(query.integer(0));
    return ids;
  }

  // Every value of both tables, to tell that an operation changed nothing.
  std::vector<std::string> snapshot() {
    Connection raw(file);
    std::vector<std::string> rows;
    // Packing a row into one JSON array makes it a single comparable string and keeps a NULL apart
    // from an empty text, which plain text columns would not.
    auto cached = raw.prepare(
        "SELECT json_array(id, source_id, source_title, source_icon_url, source_type, title, url, "
        "discussion_url, author, excerpt, content, image_url, published_at, is_read, is_saved, "
        "has_content, deep_dive_json, translation_json, cached_at) FROM cached_articles "
        "ORDER BY id");
    while (cached.step()) rows.push_back(cached.text(0));
    auto saved = raw.prepare(
        "SELECT json_array(article_id, saved_at) FROM saved_articles ORDER BY article_id");
    while (saved.step()) rows.push_back(saved.text(0));
    return rows;
  }

  // Changes the file behind the store's back. The statement is committed and the connection closed
  // before this returns, so the store's next operation meets the change.
  void execute(const std::string& sql) {
    Connection raw(file);
    raw.run(sql);
  }

  // Throws when the row is missing, so a test stops with the id in the message instead of reading
  // an empty optional.
  Article stored(std::int64_t id) {
    auto found = runTask(database.articleById(id));
    if (!found) throw std::runtime_error("no row " + std::to_string(id));
    return *found;
  }

  // Declared before the database so that it is destroyed after it: the file must be closed before
  // its folder goes.
  TempDir dir;
  std::filesystem::path file = dir / "orvane.sqlite";
  AppDatabase database{file};
};

// What the merge rules decide, as an article shows it.
struct Copy {
  // The tables below fill these fields by position as well as by name, and three of them are
  // neighbouring flags. Reordering them would change the meaning of cases without a compile error.
  // A case that gives no title has the same one in both copies.
  std::string title = "Prima";
  std::optional<std::string> content;
  bool hasContent = false;
  bool isRead = false;
  bool isSaved = false;
  std::optional<std::string> deepDive;     // its "what"
  std::optional<std::string> translation;  // the first chunk's html
  std::optional<std::string> summary;
  std::optional<std::string> topic;  // the only topic's slug
  // Compares all the fields at once, so a case also fails when a field it does not mention has
  // changed.
  bool operator==(const Copy&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages, where a dash stands
// for a value that is not set.
void PrintTo(const Copy& copy, std::ostream* out) {
  *out << "{" << copy.title << ", content " << copy.content.value_or("-") << ", has "
       << copy.hasContent << ", read " << copy.isRead << ", saved " << copy.isSaved << ", dive "
       << copy.deepDive.value_or("-") << ", translation " << copy.translation.value_or("-")
       << ", summary " << copy.summary.value_or("-") << ", topic " << copy.topic.value_or("-")
       << "}";
}

// Fields that are not set stay unset in the article, which is how a case says that the newer copy
// brings nothing for them.
Article fromCopy(std::int64_t id, const Copy& copy) {
  Article made = article(id, copy.title);
  made.content = copy.content;
  made.hasContent = copy.hasContent;
  made.isRead = copy.isRead;
  made.isSaved = copy.isSaved;
  if (copy.deepDive) made.deepDive = deepDive(*copy.deepDive);
  if (copy.translation) made.storedTranslation = translation(*copy.translation);
  made.aiSummary = copy.summary;
  if (copy.topic) made.topics = {{*copy.topic, "Argomento " + *copy.topic}};
  return made;
}

// The way back from fromCopy. It reads just the first chunk and the first topic, so it suits
// articles made by these helpers; a stored page without chunks would throw here.
Copy toCopy(const Article& read) {
  Copy copy{read.title, read.content, read.hasContent, read.isRead, read.isSaved};
  if (read.deepDive) copy.deepDive = read.deepDive->what;
  if (read.storedTranslation) copy.translation = read.storedTranslation->chunks.at(0).html;
  copy.summary = read.aiSummary;
  if (!read.topics.empty()) copy.topic = read.topics.at(0).slug;
  return copy;
}

struct MergeCase {
  const char* name;
  // Empty means that no row exists before the write under test.
  std::optional<Copy> stored;
  Copy incoming;
  Copy expected;
  // Chooses how the stored row is written: by saving it on the device, or as an ordinary cached
  // copy whose saved flag comes from the service.
  bool storedBySave = false;  // the stored row was saved on this device
};

// The text and its flag travel together. If the newer copy has no text, both come from the stored
// row, even when the newer flag differs: stored text A with flag false, met by no text with flag
// true, stays A with false. The saved flag follows the newer copy unless the article was saved on
// this device. The read flag simply follows the newer copy.
const MergeCase kMergeCases[] = {
    {"NoStoredRow",
     std::nullopt,
     {"Nuova", "<p>B</p>", true, true, false, "D", "T"},
     {"Nuova", "<p>B</p>", true, true, false, "D", "T"}},
    {"StoredTextKeptWithItsFlag", Copy{"Prima", "<p>A</p>", true}, Copy{"Nuova"},
     Copy{"Nuova", "<p>A</p>", true}},
    {"StoredTextKeptWithItsOwnFlag", Copy{"Prima", "<p>A</p>", false},
     Copy{"Nuova", std::nullopt, true}, Copy{"Nuova", "<p>A</p>", false}},
    {"NewTextReplacesStoredText", Copy{"Prima", "<p>A</p>", true}, Copy{"Prima", "<p>B</p>", true},
     Copy{"Prima", "<p>B</p>", true}},
    {"SavedHereStaysSaved", Copy{}, Copy{.isSaved = false}, Copy{.isSaved = true}, true},
    {"SavedHereStaysSavedWithItsText", Copy{"Prima", "<p>A</p>", true}, Copy{"Nuova"},
     Copy{"Nuova", "<p>A</p>", true, false, true}, true},
    {"ServiceCopySaves", Copy{}, Copy{.isSaved = true}, Copy{.isSaved = true}},
    {"ServiceSavedFollowsNewerCopy", Copy{.isSaved = true}, Copy{.isSaved = false},
     Copy{.isSaved = false}},
    {"ReadFlagFromNewerCopy", Copy{.isRead = true}, Copy{.isRead = false}, Copy{.isRead = false}},
    {"StoredDeepDiveKept", Copy{.deepDive = "D1"}, Copy{}, Copy{.deepDive = "D1"}},
    {"NewDeepDiveReplaces", Copy{.deepDive = "D1"}, Copy{.deepDive = "D2"}, Copy{.deepDive = "D2"}},
    {"StoredTranslationKept", Copy{.translation = "T1"}, Copy{}, Copy{.translation = "T1"}},
    {"NewTranslationReplaces", Copy{.translation = "T1"}, Copy{.translation = "T2"},
     Copy{.translation = "T2"}},
    {"StoredSummaryAndTopicsKept", Copy{.summary = "S1", .topic = "ai"}, Copy{},
     Copy{.summary = "S1", .topic = "ai"}},
    {"NewSummaryAndTopicsReplace", Copy{.summary = "S1", .topic = "ai"},
     Copy{.summary = "S2", .topic = "clima"}, Copy{.summary = "S2", .topic = "clima"}},
};

void PrintTo(const MergeCase& rule, std::ostream* out) {
  *out << rule.name;
}

// The two ways a page from the service reaches the table. Both have to obey the same merge rules,
// so each case runs with both.
enum class Writer { Upsert, ReplaceFeed };

void PrintTo(Writer writer, std::ostream* out) {
  *out << (writer == Writer::Upsert ? "upsertArticles" : "replaceCachedFeed");
}

class MergeTest : public AppDatabaseTest,
                  public ::testing::WithParamInterface<std::tuple<MergeCase, Writer>> {};

TEST_P(MergeTest, NewerCopyMergesWithStoredRow) {
  const auto& [rule, writer] = GetParam();
  // Saving also enters the article in saved_articles, while upserting a copy marked as saved sets
  // only the flag in its cached row. The merge treats the two differently.
  if (rule.stored && rule.storedBySave) {
    runTask(database.saveArticle(fromCopy(1, *rule.stored)));
  } else if (rule.stored) {
    runTask(database.upsertArticles({fromCopy(1, *rule.stored)}));
  }
  // The new page holds the same id as the stored row. Replacing the feed must therefore merge with
  // that row; deleting it first would lose the text, deep dive and translation that the cases
  // expect to be kept.
  std::vector<Article> page{fromCopy(1, rule.incoming)};
  if (writer == Writer::Upsert) {
    runTask(database.upsertArticles(page));
  } else {
    runTask(database.replaceCachedFeed(page));
  }
  EXPECT_EQ(toCopy(stored(1)), rule.expected);
}

// Fifteen cases with two writers give thirty tests.
INSTANTIATE_TEST_SUITE_P(Rules, MergeTest,
                         ::testing::Combine(::testing::ValuesIn(kMergeCases),
                                            ::testing::Values(Writer::Upsert, Writer::ReplaceFeed)),
                         [](const auto& info) {
                           // The writer is part of the name because test names must be unique, as
                           // in NoStoredRowUpsert and NoStoredRowFeed.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Writer::Upsert ? "Upsert" : "Feed");
                         });

// Saving takes from the stored row what the given copy lacks, and the result is saved even though
// the given copies say otherwise. The read flag comes from the given copy: in the second case a
// stored true becomes false. In the last case the text flag ends true although the given copy,
// which brings a text, says false.
const MergeCase kSaveCases[] = {
    {"NoStoredRow", std::nullopt, Copy{"Nuova", "<p>B</p>", true},
     Copy{"Nuova", "<p>B</p>", true, false, true}},
    {"StoredTextDeepDiveAndTranslationKept",
     Copy{"Prima", "<p>A</p>", true, true, false, "D1", "T1"}, Copy{"Nuova"},
     Copy{"Nuova", "<p>A</p>", true, false, true, "D1", "T1"}},
    {"StoredSummaryAndTopicsKept", Copy{.summary = "S1", .topic = "ai"}, Copy{},
     Copy{.isSaved = true, .summary = "S1", .topic = "ai"}},
    {"GivenValuesReplaceStoredOnes", Copy{"Prima", "<p>A</p>", true, false, false, "D1", "T1"},
     Copy{"Prima", "<p>B</p>", false, true, false, "D2", "T2"},
     Copy{"Prima", "<p>B</p>", true, true, true, "D2", "T2"}},
};

class SaveTest : public AppDatabaseTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(SaveTest, SavedCopyTakesWhatTheStoredRowHas) {
  // The earlier row is written as cache, not as a save, so the entry in the saved list checked
  // below can come only from saveArticle.
  if (GetParam().stored) runTask(database.upsertArticles({fromCopy(1, *GetParam().stored)}));
  runTask(database.saveArticle(fromCopy(1, GetParam().incoming)));
  EXPECT_EQ(toCopy(stored(1)), GetParam().expected);
  EXPECT_EQ(idsOf(runTask(database.localSavedArticles())), std::vector<std::int64_t>{1});
}

INSTANTIATE_TEST_SUITE_P(Rules, SaveTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDatabaseTest, ArticleSurvivesTheRoundTripWithoutWhatIsNotStored) {
  Article full = fromCopy(42, Copy{"Titolo", "<p>Testo</p>", true, true, false, "Cosa", "Ciao"});
  full.discussionUrl = "https://news.example.com/item?id=1";
  full.excerpt = "In sintesi";
  full.imageUrl = "https://example.it/a.jpg";
  full.publishedAt = parseIsoDateTime("2024-05-01T08:30:00Z");
  full.author = "Ada";
  full.source = ArticleSource{7, "Il Post", "https://example.it/icon.png", "reddit"};
  full.deepDive->createdAt = parseIsoDateTime("2024-05-02T00:00:00Z");
  full.aiSummary = "Riassunto";
  full.topics = {{"ai", "Intelligenza artificiale"}};
  // These three are not stored. They are set so that the checks below can tell a dropped value
  // from one that was never there. The counts 5 and 5 also contradict the stored page on purpose.
  full.cluster = ClusterRef{9, 3};
  full.lang = "en";
  full.translation = TranslationInfo{5, 5};
  runTask(database.upsertArticles({full}));

  Article read = stored(42);
  EXPECT_EQ(read.title, full.title);
  EXPECT_EQ(read.url, full.url);
  EXPECT_EQ(read.discussionUrl, full.discussionUrl);
  EXPECT_EQ(read.excerpt, full.excerpt);
  EXPECT_EQ(read.imageUrl, full.imageUrl);
  EXPECT_EQ(read.publishedAt, full.publishedAt);
  EXPECT_EQ(read.author, full.author);
  ASSERT_TRUE(read.source);
  // Compared through their JSON, which covers the fields of the source in one check.
  EXPECT_EQ(read.source->toJson(), full.source->toJson());
  EXPECT_EQ(read.content, full.content);
  EXPECT_EQ(read.deepDive, full.deepDive);
  EXPECT_EQ(read.storedTranslation, full.storedTranslation);
  ASSERT_TRUE(read.translation) << "derived from the stored page";
  // Counted from the two stored chunks, one of them translated, and not taken from the 5 and 5
  // given above.
  EXPECT_EQ(read.translation->totalChunks, 2);
  EXPECT_EQ(read.translation->doneChunks, 1);
  EXPECT_EQ(read.aiSummary, full.aiSummary);
  EXPECT_EQ(read.topics, full.topics);
  EXPECT_FALSE(read.cluster);
  EXPECT_EQ(read.lang, std::nullopt);

  Connection raw(file);
  auto json = raw.prepare("SELECT deep_dive_json, translation_json FROM cached_articles");
  ASSERT_TRUE(json.step());
  // Compares the exact stored text, so a change of spacing or key order in what is written shows
  // up here.
  EXPECT_EQ(json.text(0), full.deepDive->toJson().dump()) << "compact JSON";
  EXPECT_EQ(json.text(1), full.storedTranslation->toJson().dump());
}

// The saved list is read for its cards: what a card shows, never the full text and what the
// reader adds; the article itself still gives everything.
TEST_F(AppDatabaseTest, TheSavedListGivesCardsAndTheArticleItsWhole) {
  Article full = fromCopy(42, Copy{"Titolo", "<p>Testo</p>", true, true, false, "Cosa", "Ciao"});
  full.excerpt = "In sintesi";
  full.imageUrl = "https://example.it/a.jpg";
  full.publishedAt = parseIsoDateTime("2024-05-01T08:30:00Z");
  full.author = "Ada";
  full.source = ArticleSource{7, "Il Post", "https://example.it/icon.png", "rss"};
  full.aiSummary = "Riassunto";
  full.topics = {{"ai", "Intelligenza artificiale"}};
  // The article itself is not marked as saved; the flag expected on the card comes from the act of
  // saving.
  runTask(database.saveArticle(full));

  const std::vector<Article> saved = runTask(database.localSavedArticles());
  ASSERT_EQ(saved.size(), 1u);
  const Article& card = saved[0];
  EXPECT_EQ(card.title, full.title);
  EXPECT_EQ(card.excerpt, full.excerpt);
  EXPECT_EQ(card.imageUrl, full.imageUrl);
  EXPECT_EQ(card.publishedAt, full.publishedAt);
  EXPECT_EQ(card.author, full.author);
  ASSERT_TRUE(card.source);
  EXPECT_EQ(card.source->toJson(), full.source->toJson());
  // The card still says that a text exists, although the text itself is left out of the list.
  EXPECT_TRUE(card.isSaved && card.hasContent);
  EXPECT_FALSE(card.content || card.deepDive || card.storedTranslation || card.aiSummary);
  EXPECT_TRUE(card.topics.empty());
  const Article whole = stored(42);
  EXPECT_EQ(whole.content, full.content);
  EXPECT_EQ(whole.deepDive, full.deepDive);
  EXPECT_EQ(whole.aiSummary, full.aiSummary);

  // Written through the log: each write appends to it instead of rewriting pages in place.
  Connection raw(file);
  // SQLite records this mode in the database file, so a second connection can see what the store
  // has set.
  auto mode = raw.prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.step());
  EXPECT_EQ(mode.text(0), "wal");
}

TEST_F(AppDatabaseTest, SourceColumnsFollowTheSource) {
  // Neither article has a source. Row 2 is given one below by writing the columns directly, with
  // the title and the type missing.
  runTask(database.upsertArticles({article(1), fromCopy(2, Copy{})}));
  execute(
      "UPDATE cached_articles SET source_id = 5, source_title = NULL, source_type = NULL "
      "WHERE id = 2");
  Connection raw(file);
  auto sourceless = raw.prepare(
      "SELECT count(*) FROM cached_articles WHERE id = 1 AND source_id IS NULL AND "
      "source_title IS NULL AND source_icon_url IS NULL AND source_type IS NULL");
  ASSERT_TRUE(sourceless.step());
  EXPECT_EQ(sourceless.integer(0), 1);
  EXPECT_FALSE(stored(1).source);
  // The source id alone decides whether there is a source. A missing title then reads as empty, a
  // missing type as rss, and a missing icon stays unset.
  auto source = stored(2).source;
  ASSERT_TRUE(source);
  EXPECT_EQ(source->id, 5);
  EXPECT_EQ(source->title, "");
  EXPECT_EQ(source->iconUrl, std::nullopt);
  EXPECT_EQ(source->type, "rss");
}

// A copy stored before its texts were bounded comes back as a screen may show it.
TEST_F(AppDatabaseTest, TextsStoredUnboundedComeBackCut) {
  runTask(database.upsertArticles({article(3)}));
  // Written directly to get past any limit applied on storing. The hex form of 500000 zero bytes
  // is a million zero digits, each replaced by a letter.
  execute(
      "UPDATE cached_articles SET title = replace(hex(zeroblob(500000)), '0', 'x'), "
      "author = replace(hex(zeroblob(500000)), '0', 'a'), source_id = 5, "
      "source_title = replace(hex(zeroblob(500000)), '0', 's') WHERE id = 3");
  const Article read = stored(3);
  // The ellipsis counts towards the limit, so one letter less than the limit is kept. The limit
  // counts characters: the ellipsis takes three bytes in UTF-8, but one place here.
  EXPECT_EQ(read.title, std::string(kMaxItemTitleLength - 1, 'x') + "…");
  EXPECT_EQ(read.author, std::string(kMaxItemAuthorLength - 1, 'a') + "…");
  ASSERT_TRUE(read.source);
  EXPECT_EQ(read.source->title, std::string(kMaxSourceTitleLength - 1, 's') + "…");
}

TEST_F(AppDatabaseTest, FeedReplacementKeepsSavedRowsOnly) {
  // The rows after these four writes are 1 to 20, 100, 200 and 300. The next page, 15 to 34,
  // removes 1 to 14 and 100. Rows 15 to 20 stay because they are in the new page, 200 and 300
  // because they are saved.
  runTask(database.replaceCachedFeed(articles(1, 20)));
  runTask(database.upsertArticles({article(100)}));  // opened in the reader
  runTask(database.saveArticle(article(200)));       // saved on this device
  Article savedElsewhere = article(300);             // saved, says the service
  savedElsewhere.isSaved = true;
  runTask(database.upsertArticles({savedElsewhere}));

  runTask(database.replaceCachedFeed(articles(15, 34)));
  auto expected = range(15, 34);
  expected.insert(expected.end(), {200, 300});
  EXPECT_EQ(storedIds(), expected);
  // Row 300 is kept for the service's flag, but it is not in this device's own list.
  EXPECT_EQ(idsOf(runTask(database.localSavedArticles())), std::vector<std::int64_t>{200});

  // An empty page is a valid feed and clears whatever is not saved.
  runTask(database.replaceCachedFeed({}));
  EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{200, 300}));

  // Unsaved elsewhere: a newer copy says so, and the next feed page no longer keeps it.
  runTask(database.replaceCachedFeed({article(200), article(300)}));
  // The page just before cleared the flag of 300, so this empty one removes it. Row 200 came with
  // the same unset flag but was saved on this device, so it stays.
  runTask(database.replaceCachedFeed({}));
  EXPECT_EQ(storedIds(), std::vector<std::int64_t>{200});
  EXPECT_EQ(idsOf(runTask(database.localSavedArticles())), std::vector<std::int64_t>{200});
}

TEST_F(AppDatabaseTest, FeedCopyIsTheSixtyNewestUndatedLastTiesByHigherId) {
  const DateTime newest = *parseIsoDateTime("2024-05-01T12:00:00Z");
  std::vector<Article> rows;
  // The two share one time, so only the tie rule can order them: 101 before 100.
  for (std::int64_t id : {100, 101}) {  // the same time, the newest
    rows.push_back(article(id));
    rows.back().publishedAt = newest;
  }
  for (std::int64_t id = 1; id <= 56; ++id) {  // id 1 the newest of these
    rows.push_back(article(id));
    // Each higher id is a minute older, so time and id pull in opposite directions and an order by
    // id alone would fail.
    rows.back().publishedAt = newest - std::chrono::minutes(id);
  }
  for (std::int64_t id = 200; id <= 211; ++id) rows.push_back(article(id));  // undated
  // Two, fifty-six and twelve rows make seventy, ten more than the feed copy returns. The 58 dated
  // ones leave two places, which go to the undated rows with the highest ids, 211 and 210.
  ASSERT_EQ(rows.size(), 70u);
  runTask(database.upsertArticles(rows));

  std::vector<std::int64_t> expected{101, 100};
  auto dated = range(1, 56);
  expected.insert(expected.end(), dated.begin(), dated.end());
  expected.insert(expected.end(), {211, 210});
  EXPECT_EQ(idsOf(runTask(database.cachedFeed())), expected);
}

TEST_F(AppDatabaseTest, SavingAgainKeepsOneRowAndMovesItToTheTop) {
  runTask(database.saveArticle(article(1)));
  runTask(database.saveArticle(article(2)));
  // Sets the times to 1001 and 1002, so the test need not wait for the clock to move between
  // saves.
  execute("UPDATE saved_articles SET saved_at = 1000 + article_id");  // 1 then 2, long ago
  EXPECT_EQ(idsOf(runTask(database.localSavedArticles())), (std::vector<std::int64_t>{2, 1}));

  runTask(database.saveArticle(article(1)));
  EXPECT_EQ(idsOf(runTask(database.localSavedArticles())), (std::vector<std::int64_t>{1, 2}));
  Connection raw(file);
  auto saved =
      raw.prepare("SELECT count(*), min(saved_at) FROM saved_articles WHERE article_id = 1");
  ASSERT_TRUE(saved.step());
  // Saving again must update the entry: one row remains, and its time is now later than the 1001
  // set above.
  EXPECT_EQ(saved.integer(0), 1);
  EXPECT_GT(saved.integer(1), 1001);
}

TEST_F(AppDatabaseTest, SavesWithinOneSecondComeNewestIdFirst) {
  // Saved as 2, 3, 1, so the expected 3, 2, 1 is neither the order of saving nor its reverse.
  // Equal times then leave only the id to decide.
  for (std::int64_t id : {2, 3, 1}) runTask(database.saveArticle(article(id)));
  execute("UPDATE saved_articles SET saved_at = 1000");
  EXPECT_EQ(idsOf(runTask(database.localSavedArticles())), (std::vector<std::int64_t>{3, 2, 1}));
}

TEST_F(AppDatabaseTest, KeepingOnlySomeSavedUnsavesTheOthersAndLeavesTheirRows) {
  for (std::int64_t id : {1, 2, 3}) runTask(database.saveArticle(article(id)));
  runTask(database.upsertArticles({article(4)}));
  // Of the ids to keep, 2 is saved, 4 is only cached and 5 has no row. The call only takes saves
  // away: it must neither save 4 nor create 5.
  runTask(database.keepOnlySaved({2, 4, 5}));
  EXPECT_EQ(idsOf(runTask(database.localSavedArticles())), std::vector<std::int64_t>{2});
  EXPECT_FALSE(stored(1).isSaved || stored(3).isSaved || stored(4).isSaved);
  EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{1, 2, 3, 4}));
  // As cache only, they go with the next feed copy that lacks them.
  runTask(database.replaceCachedFeed({}));
  // Rows 1 and 3 lost their saved flag as well as their list entry, so nothing protects them from
  // an empty feed page any more.
  EXPECT_EQ(storedIds(), std::vector<std::int64_t>{2});
}

TEST_F(AppDatabaseTest, UnsaveDropsFromTheSavedListAndLeavesTheRow) {
  runTask(database.saveArticle(article(1)));
  runTask(database.unsaveArticle(1));
  EXPECT_TRUE(runTask(database.localSavedArticles()).empty());
  EXPECT_FALSE(stored(1).isSaved);
  // An empty page removes the row only if unsaving also cleared the flag on it.
  runTask(database.replaceCachedFeed({}));
  EXPECT_TRUE(storedIds().empty());
}

using Operation = Task<void> (*)(AppDatabase& database, std::int64_t id);

struct UnchangedCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  Operation operation;
};

// The tests pass id 2, which is cached but not saved. Adding 1000 gives 1002, an id without a row:
// an update for it must do nothing, neither fail nor insert a row.
const UnchangedCase kUnchangedCases[] = {
    {"UnsaveNeverSaved", [](AppDatabase& db, std::int64_t id) { return db.unsaveArticle(id); }},
    {"MarkReadNotStored",
     [](AppDatabase& db, std::int64_t id) { return db.markArticleRead(id + 1000); }},
    {"TranslationNotStored",
     [](AppDatabase& db, std::int64_t id) {
       return db.saveTranslation(id + 1000, translation("T"));
     }},
    {"DeepDiveNotStored",
     [](AppDatabase& db, std::int64_t id) { return db.saveDeepDive(id + 1000, deepDive("D")); }},
};

class UnchangedTest : public AppDatabaseTest,
                      public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(UnchangedTest, LeavesBothTablesAsTheyWere) {
  runTask(database.saveArticle(article(1)));
  runTask(database.upsertArticles({article(2)}));
  // Taken after both writes have finished, with one saved and one merely cached article, so both
  // tables have content that could be damaged.
  const auto before = snapshot();
  runTask(GetParam().operation(database, 2));
  EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(ById, UnchangedTest, ::testing::ValuesIn(kUnchangedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDatabaseTest, UpdatesByIdChangeTheirOneColumn) {
  runTask(database.upsertArticles({article(1)}));
  runTask(database.markArticleRead(1));
  runTask(database.saveDeepDive(1, deepDive("Cosa")));
  runTask(database.saveTranslation(1, translation("<p>uno</p>")));
  Article read = stored(1);
  // Starting from a bare article, the three updates set the read flag, the deep dive and the
  // translation. The title, the missing text and the two other flags must come out as they went
  // in.
  EXPECT_EQ(toCopy(read),
            (Copy{"Articolo 1", std::nullopt, false, true, false, "Cosa", "<p>uno</p>"}));
  EXPECT_EQ(read.storedTranslation, translation("<p>uno</p>"));
}

class UnreadableJsonTest : public AppDatabaseTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableJsonTest, ReadsAsNoDeepDiveNoTranslationAndNoTopics) {
  runTask(database.upsertArticles({article(1)}));
  {
    Connection raw(file);
    // The text is bound as a parameter because several of the values contain quotes; the one
    // parameter fills all three columns.
    const std::string text = GetParam();
    raw.prepare(
           "UPDATE cached_articles SET deep_dive_json = ?1, translation_json = ?1, "
           "topics_json = ?1")
        .bind(1, text)
        .run();
  }
  Article read = stored(1);
  EXPECT_EQ(read.deepDive, std::nullopt);
  EXPECT_EQ(read.storedTranslation, std::nullopt);
  EXPECT_FALSE(read.translation);
  EXPECT_TRUE(read.topics.empty());
  // Damaged JSON costs the article just those parts: the row still appears in the feed.
  EXPECT_EQ(idsOf(runTask(database.cachedFeed())), std::vector<std::int64_t>{1});
}

// Some of these are not JSON at all or break off early. Others parse but have the wrong shape: a
// number, a string, or an object or list whose fields have the wrong type. Parsing without
// checking the types would not be enough.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableJsonTest,
                         ::testing::Values("[]", "[{\"slug\": 3}]", "not json", "", "42",
                                           "\"text\"",
                                           "{\"what\":", "{\"what\": 3, \"total_chunks\": \"x\"}"));

TEST_F(AppDatabaseTest, FailedTransactionLeavesTheTablesAsTheyWere) {
  runTask(database.replaceCachedFeed(articles(1, 20)));
  // A trigger belongs to the file, so it also fires for the store's own connection. It aborts the
  // insertion of article 99 and lets the others through.
  execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON cached_articles WHEN NEW.id = 99 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const auto before = snapshot();

  std::vector<Article> page = articles(21, 30);
  // Placed last, so a page written in order has ten new rows in the table when the refusal comes.
  // Only a rollback of the whole page brings the earlier rows back.
  page.push_back(article(99));
  EXPECT_THROW(runTask(database.replaceCachedFeed(page)), DatabaseError);
  EXPECT_THROW(runTask(database.saveArticle(article(99))), DatabaseError);
  EXPECT_THROW(runTask(database.upsertArticles(page)), DatabaseError);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(runTask(database.cachedFeed()).size(), 20u) << "the next statements still run";
  // A failed transaction left open would make this write fail as well.
  runTask(database.replaceCachedFeed(articles(21, 30)));
  EXPECT_EQ(storedIds(), range(21, 30));
}

// Rows changed by another connection (another instance of the program) count as they are in
// the file, for the feed copy and for what a new feed page replaces.
TEST_F(AppDatabaseTest, ChangesOfAnotherConnectionAreSeen) {
  // The three get the same time, so they start in the order 3, 2, 1.
  std::vector<Article> rows = articles(1, 3);
  for (auto& row : rows) row.publishedAt = parseIsoDateTime("2024-05-01T12:00:00Z");
  runTask(database.upsertArticles(rows));
  EXPECT_EQ(idsOf(runTask(database.cachedFeed())), (std::vector<std::int64_t>{3, 2, 1}));

  // One minute later puts row 1 first. With row 2 deleted and row 4 added without a date, the
  // order becomes 1, 3, 4.
  execute("UPDATE cached_articles SET published_at = published_at + 60 WHERE id = 1");
  execute("DELETE FROM cached_articles WHERE id = 2");
  execute("UPDATE cached_articles SET is_saved = 1 WHERE id = 3");
  execute("INSERT INTO cached_articles (id, title, url, cached_at) VALUES (4, '', '', 0)");
  EXPECT_EQ(idsOf(runTask(database.cachedFeed())), (std::vector<std::int64_t>{1, 3, 4}));

  // Row 3 survives because of the flag set by the other connection, so the store has to consult
  // the file and not a list remembered from its own writes.
  runTask(database.replaceCachedFeed({}));
  EXPECT_EQ(storedIds(), std::vector<std::int64_t>{3});
}

// Another connection (another instance of the program) holding the write lock for a moment:
// the store's write waits for it instead of failing.
TEST_F(AppDatabaseTest, AWriteWaitsWhileAnotherConnectionHoldsTheLock) {
  runTask(database.cachedFeed());  // the file and its tables exist
  // Gathers what the timer callback needs, as a GLib callback receives a single pointer. It lives
  // on the test's stack, so the test waits for the callback before it goes on.
  struct Holder {
    Connection connection;
    bool released = false;
    std::string failure;
  } holder{Connection(file)};
  holder.connection.waitWhenBusy(std::chrono::seconds(10));
  // Takes the write lock at once; a plain BEGIN would wait until the first write statement to take
  // it.
  holder.connection.run("BEGIN IMMEDIATE");
  auto write = testing::start(database.upsertArticles({article(1)}));
  // Let go from the main loop: the write has been issued and waits on the store's thread.
  g_timeout_add(
      200,
      +[](gpointer data) -> gboolean {
        auto* holder = static_cast<Holder*>(data);
        // An exception must not travel through GLib, which is C code, so the error is kept as text
        // and checked by the test.
        try {
          holder->connection.run("COMMIT");
        } catch (const DatabaseError& error) {
          holder->failure = error.what();
        }
        // Set after a failed commit too, so the wait below ends and the error text can be
        // reported.
        holder->released = true;
        // Makes the timer fire once. A second call would commit with no transaction open.
        return G_SOURCE_REMOVE;
      },
      &holder);
  ASSERT_TRUE(testing::iterateUntil([&] { return write->done && holder.released; }));
  EXPECT_EQ(holder.failure, "");
  EXPECT_FALSE(write->error);
  EXPECT_EQ(storedIds(), std::vector<std::int64_t>{1});
}

// Callers that interleave writes and reads: every read sees exactly the writes issued before
// it, and every result arrives on the main thread.
struct Journal {
  // Title of the write issued last by any caller. The callers share it without a lock because they
  // are coroutines that take turns on the main loop.
  std::string lastTitle;
  int reads = 0;
  int stale = 0;
  int offMainThread = 0;
  // Taken when the journal is made, which happens in the test body on the main thread.
  std::thread::id mainThread = std::this_thread::get_id();
};

// Takes pointers that the coroutine uses after each suspension, so the database and the journal
// must outlive it; the test waits for the callers to finish.
Task<void> writeAndRead(AppDatabase* database, Journal* journal, int caller) {
  for (int step = 0; step < 25; ++step) {
    const std::string title = std::to_string(caller) + "." + std::to_string(step);
    // Recorded just before the write is issued, with no suspension in between, so no other caller
    // can slip in and the titles follow the order of the writes.
    journal->lastTitle = title;
    // Alternates the two kinds of write, so both have to keep their place in the same queue.
    if (step % 2 == 0) {
      std::vector<Article> page{article(1, title)};
      co_await database->upsertArticles(std::move(page));
    } else {
      co_await database->saveArticle(article(1, title));
    }
    if (std::this_thread::get_id() != journal->mainThread) ++journal->offMainThread;
    // Copied before the read is issued, because other callers may record newer titles while this
    // one waits. For example, a read issued after write 2.7 must return 2.7 even if 3.7 is issued
    // before the answer arrives.
    const std::string expected = journal->lastTitle;
    std::optional<Article> read = co_await database->articleById(1);
    ++journal->reads;
    if (!read || read->title != expected) ++journal->stale;
  }
}

TEST_F(AppDatabaseTest, StatementsOfConcurrentCallersRunInIssueOrder) {
  Journal journal;
  std::vector<std::shared_ptr<testing::Outcome<void>>> callers;
  for (int caller = 0; caller < 4; ++caller) {
    callers.push_back(testing::start(writeAndRead(&database, &journal, caller)));
  }
  ASSERT_TRUE(testing::iterateUntil([&] { return testing::allDone(callers); }));
  for (const auto& caller : callers) EXPECT_FALSE(caller->error);
  // Four callers with 25 steps each.
  EXPECT_EQ(journal.reads, 100);
  EXPECT_EQ(journal.stale, 0);
  EXPECT_EQ(journal.offMainThread, 0);
}

TEST_F(AppDatabaseTest, OperationIsIssuedWhenCalledNotWhenAwaited) {
  // Held without being awaited, to show that the call alone puts the write in the queue.
  auto write = database.upsertArticles({article(1, "Scritto")});
  { auto dropped = database.markArticleRead(1); }
  // Issued third, so it must see both the write not yet awaited and the read mark whose task was
  // dropped without ever being awaited.
  auto read = runTask(database.articleById(1));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->title, "Scritto");
  EXPECT_TRUE(read->isRead);
  runTask(std::move(write));
}

TEST(AppDatabaseLifetimeTest, OperationsIssuedBeforeClosingAreCarriedOut) {
  TempDir dir;
  // Declared outside the block so that the task outlives the database that issued it.
  std::optional<Task<void>> pending;
  {
    AppDatabase database(dir / "orvane.sqlite");
    pending.emplace(database.saveArticle(article(1)));
  }
  // The database object is already gone, so the task must be able to finish without touching it.
  // Closing has to carry out what is queued, not discard it.
  runTask(std::move(*pending));
  // A second database on the same file shows that the save reached the disk.
  AppDatabase reopened(dir / "orvane.sqlite");
  EXPECT_EQ(idsOf(runTask(reopened.localSavedArticles())), std::vector<std::int64_t>{1});
}

}  // namespace
}  // namespace orvane
