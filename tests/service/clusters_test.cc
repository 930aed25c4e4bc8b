// Story clusters over a real database file: the hand-grouped headlines found again
// (pairwise precision and recall), batches placed as a run from scratch places them,
// ids that stay as a cluster grows and across a restart, and the window of time; and the
// terms the articles are compared by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "clusters/story_clusters.h"
#include "clusters/story_terms.h"
#include "store/database.h"
#include "story_fixture.h"
#include "support/temp_dir.h"

namespace orvane::testing {
namespace {

class StoryClustersTest : public ::testing::Test {
 protected:
  std::map<std::int64_t, std::string> clusters(const std::map<std::int64_t, std::string>& of) {
    std::map<std::int64_t, std::string> found;
    for (const auto& [article, story] : of) {
      std::int64_t cluster = clusterOf(db, article);
      EXPECT_NE(cluster, 0) << "article " << article << " has no cluster";
      found[article] = std::to_string(cluster);
    }
    return found;
  }

  // The fixture's articles of one story, in the file's order.
  static std::vector<FixtureArticle> story(const std::string& key) {
    std::vector<FixtureArticle> articles;
    for (const FixtureArticle& article : storyHeadlines()) {
      if (article.story == key) articles.push_back(article);
    }
    return articles;
  }

  TempDir folder;
  service::Database db{folder / "service.sqlite"};
  FixtureWriter writer{db};
};

TEST_F(StoryClustersTest, HandGroupedStoriesAreFoundAgainAndARunFromScratchAgrees) {
  std::vector<FixtureArticle> fixture = storyHeadlines();
  ASSERT_GE(fixture.size(), 200u);
  std::stable_sort(fixture.begin(), fixture.end(),
                   [](const auto& a, const auto& b) { return a.hour < b.hour; });

  // The articles arrive as feed reads bring them: six hours at a time, newest first.
  service::StoryClusters storyClusters(db);
  std::map<std::int64_t, std::string> truth;
  std::size_t next = 0;
  for (std::int64_t until = 6; next < fixture.size(); until += 6) {
    std::vector<std::int64_t> batch;
    for (; next < fixture.size() && fixture[next].hour < until; ++next) {
      std::int64_t id = writer.write(fixture[next]);
      truth[id] = fixture[next].story;
      batch.insert(batch.begin(), id);
    }
    storyClusters.addArticles(batch);
  }

  auto expected = pairsOf(truth);
  auto found = pairsOf(clusters(truth));
  std::string wrong;
  std::size_t common = 0;
  for (const auto& pair : found) {
    if (expected.contains(pair)) {
      ++common;
    } else {
      wrong += "\n  joined: " + truth[pair.first] + " / " + truth[pair.second];
    }
  }
  for (const auto& pair : expected) {
    if (!found.contains(pair)) wrong += "\n  apart: " + truth[pair.first];
  }
  double precision = found.empty() ? 0 : static_cast<double>(common) / found.size();
  double recall = static_cast<double>(common) / expected.size();
  std::set<std::string> stories;
  for (const auto& [article, key] : truth) stories.insert(key);
  std::printf("%zu articles, %zu stories, %zu pairs: precision %.3f, recall %.3f\n", truth.size(),
              stories.size(), expected.size(), precision, recall);
  EXPECT_GE(precision, 0.9) << wrong;
  EXPECT_GE(recall, 0.9) << wrong;

  storyClusters.reclusterAll();
  EXPECT_EQ(pairsOf(clusters(truth)), found);
}

TEST_F(StoryClustersTest, AClusterKeepsItsIdAsItGrowsAndAcrossARestart) {
  std::vector<FixtureArticle> articles = story("sinner");
  ASSERT_EQ(articles.size(), 5u);
  std::vector<std::int64_t> ids;
  for (const FixtureArticle& article : articles) ids.push_back(writer.write(article));

  std::int64_t cluster = 0;
  {
    service::StoryClusters storyClusters(db);
    storyClusters.addArticles({ids[0]});
    cluster = clusterOf(db, ids[0]);
    ASSERT_NE(cluster, 0);
    storyClusters.addArticles({ids[1]});
    storyClusters.addArticles({ids[2]});
  }
  service::StoryClusters restarted(db);
  restarted.addArticles({ids[3], ids[4]});
  for (std::int64_t id : ids) EXPECT_EQ(clusterOf(db, id), cluster);

  // The cluster takes the title of its lead, one of its articles.
  auto lead = db.prepare(
      "SELECT c.title = a.title, a.cluster_id FROM clusters c JOIN articles a "
      "ON a.id = c.lead_article_id WHERE c.id = ?1");
  lead.bind(1, cluster);
  ASSERT_TRUE(lead.step());
  EXPECT_EQ(lead.integer(0), 1);
  EXPECT_EQ(lead.integer(1), cluster);
}

TEST_F(StoryClustersTest, TheSameStoryAfterTheWindowStartsANewCluster) {
  std::vector<FixtureArticle> articles = story("sinner");
  ASSERT_GE(articles.size(), 3u);
  service::StoryClusters storyClusters(db);
  std::int64_t first = writer.write(articles[0]);
  std::int64_t sameDay = writer.write(articles[1]);
  storyClusters.addArticles({first, sameDay});
  std::int64_t threeDaysLater =
      writer.write(articles[2], kFixtureStart + (articles[2].hour + 72) * kHour);
  storyClusters.addArticles({threeDaysLater});

  EXPECT_EQ(clusterOf(db, sameDay), clusterOf(db, first));
  EXPECT_NE(clusterOf(db, threeDaysLater), clusterOf(db, first));
  EXPECT_NE(clusterOf(db, threeDaysLater), 0);
}

// The terms of a title and a lead, with their weights.
std::map<std::string, double> termsOf(std::string_view title, std::string_view lead) {
  std::map<std::string, double> terms;
  for (const auto& term : service::storyTerms(title, lead)) terms[term.text] = term.weight;
  return terms;
}

TEST(StoryTermsTest, WordsAreFoldedStemmedAndNamesAndFiguresWeighMore) {
  auto terms = termsOf("Perché la Bce taglia i tassi", "Il tasso scende al 3,75% in città a Roma.");
  // Stop words go, accented or not; the title weighs half again; an acronym is a name.
  EXPECT_FALSE(terms.contains("perche"));
  EXPECT_FALSE(terms.contains("la"));
  EXPECT_DOUBLE_EQ(terms["bce"], 3.0);
  EXPECT_DOUBLE_EQ(terms["tagli"], 1.5);
  EXPECT_DOUBLE_EQ(terms["citt"], 1.0);
  // "tassi" in the title and "tasso" in the lead are one term.
  EXPECT_DOUBLE_EQ(terms["tass"], 2.5);
  // A capitalised word inside a sentence is a name; a figure with its unit weighs double.
  EXPECT_DOUBLE_EQ(terms["rom"], 2.0);
  EXPECT_DOUBLE_EQ(terms["3.75 %"], 2.0);
  EXPECT_DOUBLE_EQ(terms["3.75"], 1.0);

  // A title in title case names nothing; both languages' units meet.
  auto english = termsOf("Government Approves Budget Of 30 Billion Euros", "");
  EXPECT_DOUBLE_EQ(english["government"], 1.5);
  EXPECT_DOUBLE_EQ(english["30 mld"], 3.0);
  EXPECT_DOUBLE_EQ(termsOf("", "Una manovra da 30 miliardi")["30 mld"], 2.0);
}

}  // namespace
}  // namespace orvane::testing
