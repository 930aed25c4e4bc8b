// The analysis results in a real database file: which articles wait, one topic across
// articles by its key, trending over the recent articles of the user's own sources,
// and the demo data set's articles left as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_store.h"
#include "analysis/topic_finder.h"
#include "content/topic_store.h"
#include "store/database.h"
#include "support/temp_dir.h"

namespace orvane::service {
namespace {

// Times are in milliseconds. Ages are counted back from the fixed kNow, so the results don't
// depend on the clock.
constexpr std::int64_t kHour = 3600 * 1000;
constexpr std::int64_t kNow = 1'800'000'000'000;

class AnalysisStoreTest : public ::testing::Test {
 protected:
  // User 1 follows only source 1 and user 2 only source 2, which lets a test place an article
  // outside user 1's feed.
  void SetUp() override {
    db.run(
        "INSERT INTO users (id, email, display_name, password_hash, created_at) "
        "VALUES (1, 'a@orvane.local', 'A', 'x', 0), (2, 'b@orvane.local', 'B', 'x', 0)");
    db.run(
        "INSERT INTO sources (id, type, url, created_at) "
        "VALUES (1, 'rss', 'https://uno.example/feed', 0), (2, 'rss', 'https://due.example/feed', "
        "0)");
    db.run(
        "INSERT INTO subscriptions (user_id, source_id, created_at) VALUES (1, 1, 0), (2, 2, 0)");
  }

  // Stores an article published hoursAgo before kNow and returns its id: 5 hours gives kNow -
  // 18,000,000. A demoKey also gives it a written summary; without one, both columns stay empty.
  std::int64_t article(std::int64_t source, std::int64_t hoursAgo, const char* demoKey = nullptr,
                       const std::string& content = "<p>Testo.</p>") {
    // The numbers in bind are those of the placeholders, not column positions: content is ?5 and
    // the summary ?4, although content comes first in the column list.
    auto insert = db.prepare(
        "INSERT INTO articles (source_id, demo_key, title, url, published_at, content, "
        "ai_summary) VALUES (?1, ?2, 'Titolo', 'https://uno.example/a', ?3, ?5, ?4) "
        "RETURNING id");
    insert.bind(5, content);
    std::optional<std::string> key;
    if (demoKey != nullptr) key = demoKey;
    insert.bind(1, source).bindOptional(2, key).bind(3, kNow - hoursAgo * kHour);
    insert.bindOptional(4, key ? std::optional<std::string>("Scritto a mano.") : std::nullopt);
    // RETURNING makes the insert yield a row, so one step both stores the article and makes its id
    // readable.
    insert.step();
    return insert.integer(0);
  }

  void analyse(std::int64_t id, std::vector<FoundTopic> topics) {
    // The topics are moved into the analysis first, so the loop below must read analysis.topics
    // and not the emptied parameter. Each topic's key is also listed as a candidate, which is what
    // the rarity counts at the end rely on.
    ArticleAnalysis analysis{"Un riassunto.", std::move(topics), {}};
    for (const FoundTopic& topic : analysis.topics) analysis.candidateKeys.push_back(topic.key);
    store.save(id, analysis, kNow);
  }

  // Slugs come in stored position order, so comparisons check the order of the topics as well as
  // their presence.
  std::vector<std::string> slugsOf(std::int64_t id) {
    auto query =
        db.prepare("SELECT slug FROM article_topics WHERE article_id = ?1 ORDER BY position");
    query.bind(1, id);
    std::vector<std::string> slugs;
    while (query.step()) slugs.push_back(query.text(0));
    return slugs;
  }

  // The order of these members matters: db opens its file inside folder, and both stores are built
  // on db. Destruction runs in reverse, so the folder outlives the database.
  testing::TempDir folder;
  Database db{folder / "service.sqlite"};
  AnalysisStore store{db};
  TopicStore topics{db};
};

const FoundTopic kLagarde{"christin lagard", "christine-lagarde", "Christine Lagarde"};
// kBank and kBanks share a key but differ in slug and label, as two wordings of one topic.
const FoundTopic kBank{"banc central europe", "banca-centrale-europea", "Banca centrale europea"};
const FoundTopic kBanks{"banc central europe", "banche-centrali-europee",
                        "Banche centrali europee"};

TEST_F(AnalysisStoreTest, FeedArticlesWaitNewestFirstAndTheDemoOnesNever) {
  std::int64_t older = article(1, 5);
  std::int64_t newer = article(1, 1);
  // Published at kNow, this would come first if demo articles could wait, so neither order nor
  // limit explains its absence.
  std::int64_t demo = article(1, 0, "demo-articolo");
  EXPECT_EQ(store.pending(10), (std::vector<std::int64_t>{newer, older}));
  EXPECT_EQ(store.pending(1), (std::vector<std::int64_t>{newer}));
  ASSERT_TRUE(store.load(newer).has_value());
  EXPECT_EQ(store.load(newer)->text, "Testo.");
  EXPECT_FALSE(store.load(demo).has_value());
  // A huge text is read as far as its first pages, to the end of a word.
  std::string huge = "<p>";
  // Seven bytes 40,000 times make 280,000 bytes, well over the 65,536 allowed below.
  for (int i = 0; i < 40000; ++i) huge += "parola ";
  std::int64_t longest = article(1, 9, nullptr, huge + "</p>");
  std::string read = store.load(longest)->text;
  EXPECT_LE(read.size(), 64u * 1024);
  EXPECT_GT(read.size(), 32u * 1024);
  // The cut may leave neither half a word nor a trailing space.
  EXPECT_TRUE(read.ends_with(" parola")) << read.substr(read.size() - 20);

  analyse(newer, {kLagarde});
  // Saving onto a demo article must change nothing: its summary and its empty topic list are
  // checked below.
  analyse(demo, {kLagarde});
  EXPECT_EQ(store.pending(10), (std::vector<std::int64_t>{older, longest}));
  EXPECT_FALSE(store.load(newer).has_value());
  auto summary = db.prepare("SELECT ai_summary FROM articles WHERE id = ?1");
  summary.bind(1, demo).step();
  EXPECT_EQ(summary.text(0), "Scritto a mano.");
  EXPECT_TRUE(slugsOf(demo).empty());
  EXPECT_EQ(slugsOf(newer), (std::vector<std::string>{"christine-lagarde"}));

  // A text that changes while its analysis runs is not marked analysed with the old one.
  std::optional<ArticleToAnalyse> loaded = store.load(older);
  ASSERT_TRUE(loaded);
  db.prepare("UPDATE articles SET content = '<p>Altro testo.</p>' WHERE id = ?1")
      .bind(1, older)
      .run();
  ArticleAnalysis stale{"Un riassunto vecchio.", {kLagarde}, {kLagarde.key}};
  // The source key was taken before the update, so this save must be dropped and the article must
  // still load, with its new text. The same analysis is accepted once it comes with the current
  // key.
  store.save(older, stale, kNow, loaded->sourceKey);
  EXPECT_TRUE(slugsOf(older).empty());
  EXPECT_EQ(store.load(older)->text, "Altro testo.");
  store.save(older, stale, kNow, store.load(older)->sourceKey);
  EXPECT_EQ(slugsOf(older), (std::vector<std::string>{"christine-lagarde"}));
}

TEST_F(AnalysisStoreTest, OneTopicAcrossArticlesAndTrendingOverTheUsersRecentArticles) {
  std::int64_t first = article(1, 1);
  std::int64_t second = article(1, 20);
  // 240 hours back, far outside the 24-hour window used for trending.
  std::int64_t old = article(1, 24 * 10);
  std::int64_t elsewhere = article(2, 1);
  analyse(first, {kLagarde, kBank});
  analyse(second, {kBanks, kLagarde});  // said in other words: the same topic
  analyse(old, {kLagarde});
  analyse(elsewhere, {kLagarde, kBank});
  EXPECT_EQ(slugsOf(second),
            (std::vector<std::string>{"banca-centrale-europea", "christine-lagarde"}));
  EXPECT_FALSE(topics.exists("banche-centrali-europee"));

  // Analysed again (its text changed): its topics are replaced, not added to.
  db.prepare("UPDATE articles SET analysed_at = NULL WHERE id = ?1").bind(1, second).run();
  analyse(second, {kLagarde});
  EXPECT_EQ(slugsOf(second), (std::vector<std::string>{"christine-lagarde"}));

  std::vector<TopicCount> trending = topics.trending(1, kNow - 24 * kHour, 12);
  // Lagarde counts 2, from the articles 1 and 20 hours old; the third is too old and the fourth
  // belongs to a source user 1 doesn't follow. The bank is left with the first article alone,
  // which isn't enough to be listed.
  ASSERT_EQ(trending.size(), 1u);  // the bank has one recent article of user 1 now
  EXPECT_EQ(trending[0].slug, "christine-lagarde");
  EXPECT_EQ(trending[0].label, "Christine Lagarde");
  EXPECT_EQ(trending[0].count, 2);

  // How rare a key is: the articles analysed, and those that had it.
  PhraseRarity rarity = store.rarityOf({{kLagarde.key, "", 1, 1}, {"nuovo", "", 1, 1}});
  // There are four articles but five saves, since the second was analysed twice, and each save had
  // Lagarde's key.
  EXPECT_EQ(rarity.articles, 5);
  EXPECT_EQ(rarity.articlesWith.at(kLagarde.key), 5);
  // A key not met before is missing from the map, not present with a zero.
  EXPECT_FALSE(rarity.articlesWith.contains("nuovo"));
}

}  // namespace
}  // namespace orvane::service
