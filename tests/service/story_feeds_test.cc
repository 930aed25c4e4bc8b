// Story clusters of real feeds through the running service: three feeds served on
// 127.0.0.1 tell overlapping stories; once read, an article's cluster holds the other
// sources' articles (a source's follow-up counted once), the briefing leads with it, the
// deep dive is compiled from it, and the demo data set's clusters stay as written.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content_fixture.h"
#include "support/feed_server.h"
#include "support/rss_feed.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Follows ten articles from three locally served feeds into story clusters, and from there into
// the briefing and the deep dive. SetUp registers a separate reader, adds the feeds as that
// reader's sources and runs the loop until each article has a cluster. The last polling pass
// leaves its snapshot in byTitle, from which article() picks by the start of a title, so the tests
// compare cluster ids and sizes without fetching the feed again. The title below is shared because
// the deep dive must quote it exactly as the feed gave it.
const char* const kOlder =
    "Bellagio, la statale 583 resta a rischio frane: il piano della Provincia";

class StoryFeedsTest : public ContentTest {
 protected:
  void SetUp() override {
    // The override replaces the base version, so the base set-up has to be called explicitly,
    // before the service is used here.
    ContentTest::SetUp();
    reader = service.registerAccount("storie@orvane.local")["access_token"];
    // This source tells the landslide twice, first the event and then the reopening, which makes
    // the difference between counting articles and counting sources visible. The parking plan and
    // the festival test separation within one source.
    feeds.serve("/lago.xml",
                rssFeed("Cronaca del Lago",
                       {{"Bellagio, riaperta a senso unico la statale 583 dopo la frana",
                         "I tecnici hanno liberato una corsia della statale 583 tra Bellagio e "
                         "Lezzeno: le trenta famiglie isolate dalla frana possono uscire di casa.",
                         1},
                        {"Festival del cinema a Varenna, il programma",
                         "Dieci film in riva al lago, proiezioni ogni sera alle 21 in piazza.", 2},
                        {"Frana sulla statale 583 a Bellagio, trenta famiglie isolate",
                         "Una frana di 5.000 metri cubi ha invaso la statale 583 tra Bellagio e "
                         "Lezzeno nella notte. Trenta famiglie isolate, nessun ferito.",
                         4},
                        {"Como, la giunta approva il piano dei parcheggi: 800 posti in più",
                         "Il nuovo piano della sosta prevede 800 posti in più e due parcheggi di "
                         "interscambio a Camerlata e a Tavernola.",
                         6}}));
    // Retells the landslide and the parking plan in other words. The last article shares the road,
    // both towns and the landslide theme with the main story, yet must end up in a cluster of its
    // own.
    feeds.serve(
        "/gazzetta.xml",
        rssFeed("Gazzetta Lariana",
               {{"Bellagio, frana sulla statale 583: isolate trenta famiglie",
                 "Nella notte una frana ha chiuso la statale 583 tra Bellagio e Lezzeno. "
                 "I vigili del fuoco: nessun ferito e trenta famiglie isolate. La "
                 "Provincia di Como stima i danni in due milioni di euro.",
                 3},
                {"Parcheggi a Como, via libera al piano: 800 posti in più",
                 "La giunta di Como approva il piano della sosta con 800 posti in più e i "
                 "parcheggi di interscambio di Camerlata e Tavernola.",
                 5},
                {"Mercato del sabato spostato in piazza Cavour",
                 "Per i lavori in viale Varese le bancarelle si trasferiscono in centro.", 7},
                {kOlder,
                 "Dopo le piogge di marzo la Provincia studia reti e barriere lungo la "
                 "statale 583 tra Bellagio e Lezzeno, dove il rischio di frane è alto.",
                 80}}));
    // The English landslide piece shares few words with the Italian ones; what it has in common is
    // mainly names and figures, such as Bellagio, Lezzeno, 583 and 5,000 against 5.000.
    feeds.serve("/herald.xml",
                rssFeed("Northern Herald",
                       {{"Landslide cuts off 30 families near Bellagio on Lake Como",
                         "A landslide of 5,000 cubic metres blocked the 583 road between "
                         "Bellagio and Lezzeno overnight. Firefighters said nobody was hurt.",
                         2},
                        {"Swiss rail tunnel reopens after a year of repairs",
                         "Trains are running again through the Gotthard base tunnel.", 3}}));
    // The feeds are already being served at this point, so their addresses can be read as soon as
    // they are added. A fatal failure here keeps the test body from running.
    for (const char* path : {"/lago.xml", "/gazzetta.xml", "/herald.xml"}) {
      HttpReply added = service.call("POST", "/sources", {{"url", feeds.url(path)}}, reader);
      ASSERT_EQ(added.status, 201) << added.printable();
      feedSources.insert(added.json()["id"].get<std::int64_t>());
    }
    // The analysis worker places the articles into their clusters after the answers.
    ASSERT_TRUE(iterateUntil([&] { return allPlaced(); }));
  }

  // Runs repeatedly while waiting, so the map is rebuilt from nothing on each pass. It is complete
  // only when each article has a cluster and all ten are present (4 + 4 + 2); the count guards
  // against a pass made before some articles have arrived. Titles serve as keys and must therefore
  // be distinct.
  bool allPlaced() {
    byTitle.clear();
    for (const json& item : allPagesAs(reader, "/feed", "limit=100")) {
      // The reader's feed can also hold articles of other sources, which must not count towards
      // the ten.
      if (!feedSources.contains(item["source"]["id"])) continue;
      if (!item.contains("cluster")) return false;
      byTitle[item["title"]] = item;
    }
    return byTitle.size() == 10;
  }

  // Returns the first match in title order, so the prefix has to be long enough to be unique:
  // three titles begin with "Bellagio, ". Without a match it records a failure and returns an
  // empty object.
  json article(const std::string& titleStart) {
    for (const auto& [title, item] : byTitle) {
      if (title.starts_with(titleStart)) return item;
    }
    ADD_FAILURE() << "no article " << titleStart;
    return json::object();
  }

  FeedServer feeds;
  std::string reader;
  std::set<std::int64_t> feedSources;
  std::map<std::string, json> byTitle;  // the articles of the feed sources
};

TEST_F(StoryFeedsTest, AnArticlesClusterHoldsTheOtherSourcesArticlesEachSourceCountedOnce) {
  const json landslide = article("Frana sulla statale");
  const std::int64_t cluster = landslide["cluster"]["id"];
  std::set<std::string> together;
  for (const auto& [title, item] : byTitle) {
    // Collects by cluster id over all ten articles, so an article wrongly drawn in fails the
    // comparison as much as one left out.
    if (item["cluster"]["id"] == cluster) together.insert(title);
  }
  EXPECT_EQ(together,
            (std::set<std::string>{"Bellagio, frana sulla statale 583: isolate trenta famiglie",
                                   "Bellagio, riaperta a senso unico la statale 583 dopo la frana",
                                   "Frana sulla statale 583 a Bellagio, trenta famiglie isolate",
                                   "Landslide cuts off 30 families near Bellagio on Lake Como"}));
  // Four articles from three sources: the follow-up of one source counts once.
  EXPECT_EQ(landslide["cluster"]["size"], 3);
  HttpReply page = service.call("GET", "/clusters/" + std::to_string(cluster), nullptr, reader);
  ASSERT_EQ(page.status, 200) << page.printable();
  // The page lists all four articles, whereas the size above counts three sources.
  EXPECT_EQ(page.json()["items"].size(), 4u);

  // Near misses stay apart: the parking plan is a story of its own, the older piece on
  // the same road is outside the window, and the rest stand alone.
  const json parking = article("Como, la giunta");
  EXPECT_EQ(parking["cluster"]["size"], 2);
  // Equal ids show that the two parking articles share one cluster, not merely that each sits in a
  // cluster of size 2.
  EXPECT_EQ(article("Parcheggi a Como")["cluster"]["id"], parking["cluster"]["id"]);
  EXPECT_NE(parking["cluster"]["id"], cluster);
  for (const char* single : {"Festival", "Mercato", "Swiss", "Bellagio, la statale 583 resta"}) {
    EXPECT_EQ(article(single)["cluster"]["size"], 1) << single;
  }
}

TEST_F(StoryFeedsTest, TheBriefingRanksStoriesBySourcesAndTellsEachByItsCentralArticle) {
  HttpReply reply = service.prepareTodaysBriefing(reader);
  ASSERT_EQ(reply.status, 200) << reply.printable();

  const json top = reply.json()["briefing"]["top"];
  ASSERT_GE(top.size(), 2u) << top.dump();
  // The stories of the most sources come first: the landslide, told by three, before
  // the parking plan, told by two (the demo's stories of the day among them).
  std::vector<std::size_t> sourceCounts;
  // Stays empty if no entry carries the landslide's cluster id, which is checked before it is
  // dereferenced.
  std::optional<json> landslide;
  std::size_t landslideAt = 0;
  // Zero also stands for "not in the list". That is unambiguous when the order is right, since the
  // landslide has to come before the parking plan.
  std::size_t parkingAt = 0;
  for (std::size_t i = 0; i < top.size(); ++i) {
    std::set<std::string> sources;
    // A set of source titles counts a source once, so the landslide's four articles give 3.
    for (const auto& ref : top[i]["articles"]) sources.insert(ref["source_title"]);
    sourceCounts.push_back(sources.size());
    if (top[i]["cluster_id"] == article("Frana sulla statale")["cluster"]["id"]) {
      landslide = top[i];
      landslideAt = i;
    }
    if (top[i]["cluster_id"] == article("Parcheggi a Como")["cluster"]["id"]) parkingAt = i;
  }
  // Read backwards the counts must not fall, which means that forwards they must not rise: 3, 3, 2
  // passes and 2, 3 fails. Ties are allowed.
  EXPECT_TRUE(std::is_sorted(sourceCounts.rbegin(), sourceCounts.rend()));
  ASSERT_TRUE(landslide) << top.dump();
  EXPECT_EQ(sourceCounts[landslideAt], 3u);
  EXPECT_EQ((*landslide)["articles"].size(), 4u);
  // The parking plan may be missing from the top stories; its position is checked only when it was
  // found after the first entry.
  if (parkingAt != 0) {
    EXPECT_GT(parkingAt, landslideAt);
  }
  // The text is the summary of the story's most central article, here its excerpt.
  std::set<std::string> excerpts;
  for (const auto& ref : (*landslide)["articles"]) {
    // Any of the four excerpts is accepted, so the test does not fix which article is the central
    // one.
    excerpts.insert(byTitle[ref["title"]]["excerpt"]);
  }
  EXPECT_TRUE(excerpts.contains((*landslide)["text"])) << (*landslide)["text"];
  EXPECT_TRUE(byTitle.contains((*landslide)["headline"])) << (*landslide)["headline"];
}

TEST_F(StoryFeedsTest, TheDeepDiveIsCompiledFromTheStoryAndItsBackground) {
  // The question is asked from the second source's article, not from the one used to find the
  // cluster elsewhere.
  const json asked = article("Bellagio, frana sulla statale");
  HttpReply reply = service.call(
      "POST", "/articles/" + std::to_string(asked["id"].get<std::int64_t>()) + "/deep-dive",
      nullptr, reader);
  ASSERT_EQ(reply.status, 200) << reply.printable();
  const json deepDive = reply.json()["deep_dive"];
  EXPECT_EQ(deepDive["model"], "compilato dalle fonti");
  EXPECT_TRUE(isUtcTimeWithMilliseconds(deepDive["created_at"].get<std::string>()));

  // What happened names its article; every other source adds one sentence of its own.
  const std::string what = deepDive["what"];
  EXPECT_NE(what.find("frana"), std::string::npos) << what;
  std::set<std::string> sources;
  for (const auto& point : deepDive["key_points"]) {
    std::string text = point;
    // A key point has the form "Source: sentence". The text before the first colon is the source,
    // and adding 2 skips the colon and the space, so "Northern Herald: A landslide" yields
    // "Northern Herald" and "A landslide". The sentence must not already appear in the account of
    // what happened.
    sources.insert(text.substr(0, text.find(':')));
    EXPECT_EQ(what.find(text.substr(text.find(':') + 2)), std::string::npos) << text;
  }
  std::set<std::string> all = {"Cronaca del Lago", "Gazzetta Lariana", "Northern Herald"};
  for (const std::string& source : sources) EXPECT_TRUE(all.contains(source)) << source;
  EXPECT_GE(sources.size(), 1u);
  for (const std::string& source : sources) {
    // The account names its source as "(Source, ...", so none of the sources with a key point may
    // appear there in that form.
    EXPECT_EQ(what.find("(" + source + ","), std::string::npos) << "the lead's source again";
  }
  const std::string context = deepDive["context"];
  // The numbers are those of the cluster: four articles, with the source that wrote twice counted
  // once.
  EXPECT_TRUE(context.starts_with("Compilato dalle fonti: 4 articoli di 3 fonti")) << context;
  // The older article sits outside the cluster and is not among the four, yet it is quoted as
  // background.
  EXPECT_NE(context.find(std::string("«") + kOlder + "»"), std::string::npos) << context;

  // The full form carries it from now on; translation stays unavailable without an engine.
  json full = service
                  .call("GET", "/articles/" + std::to_string(asked["id"].get<std::int64_t>()),
                        nullptr, reader)
                  .json()["item"];
  EXPECT_EQ(full["deep_dive"]["model"], "compilato dalle fonti");
  const json english = article("Landslide");
  // The article must not carry a translation field, and asking for the translation directly must
  // fail with its own error code.
  EXPECT_FALSE(english.contains("translation"));
  HttpReply translation = service.call(
      "GET", "/articles/" + std::to_string(english["id"].get<std::int64_t>()) + "/translation",
      nullptr, reader);
  EXPECT_EQ(translation.status, 503);
  EXPECT_EQ(translation.errorCode(), "translation_unavailable");
}

TEST_F(StoryFeedsTest, TheDemoClustersStayAsWritten) {
  std::map<std::int64_t, int> demoClusters;
  // Reads the demo user's feed, not the reader's, so the articles added in SetUp play no part in
  // these counts.
  for (const json& item : wholeFeed()) {
    // Articles without a cluster or alone in one are left out; the rest are tallied by cluster id,
    // each count starting from zero.
    if (item.contains("cluster") && item["cluster"]["size"] > 1)
      ++demoClusters[item["cluster"]["id"]];
  }
  // Ten stories told by 30 articles, one per source.
  EXPECT_EQ(demoClusters.size(), 10u);
  int articles = 0;
  for (const auto& [id, count] : demoClusters) {
    articles += count;
    HttpReply page = get("/clusters/" + std::to_string(id));
    ASSERT_EQ(page.status, 200);
    // The cluster page must list as many articles as the feed showed for it, so neither view may
    // hide or add one.
    EXPECT_EQ(page.json()["items"].size(), static_cast<std::size_t>(count));
  }
  EXPECT_EQ(articles, 30);
}

}  // namespace
}  // namespace orvane::testing
