// The user's own feeds, in the real bundle driven from outside: three feeds served on
// 127.0.0.1 tell one story among others; once the local service has read and analysed
// them, the reader shows the article's summary, its topics and the other sources' coverage,
// the deep dive is compiled from them, the topics section lists the story's topics as
// trending with a feed of their own, and the briefing leads with the story.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/bundle_driver.h"
#include "support/feed_server.h"
#include "support/local_service.h"
#include "support/rss_feed.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr const char* kStory = "Frana sulla statale 583 a Bellagio, trenta famiglie isolate";

// A text long enough to be summarised: the story in six sentences.
const char* const kStoryText =
    "<p>Una frana di cinquemila metri cubi ha invaso nella notte la statale 583 tra Bellagio "
    "e Lezzeno, sulla sponda orientale del lago di Como. Trenta famiglie della frazione di "
    "Villa sono rimaste isolate, ma i vigili del fuoco non segnalano feriti.</p><p>La "
    "Provincia di Como ha chiuso la strada in entrambe le direzioni e ha organizzato un "
    "servizio di battelli straordinari da Bellagio per i residenti. Secondo i geologi della "
    "Provincia di Como il versante resta instabile dopo le piogge dell'ultima settimana. Il "
    "sindaco di Bellagio ha chiesto lo stato di emergenza alla Regione Lombardia. I lavori "
    "per liberare una corsia della statale 583 dovrebbero durare almeno tre giorni.</p>";

std::vector<FeedServer::Document> storyFeeds() {
  return {rssFeed("Cronaca del Lago",
                  {{kStory,
                    "Una frana ha invaso la statale 583 tra Bellagio e Lezzeno: trenta famiglie "
                    "isolate, nessun ferito.",
                    1, kStoryText},
                   {"Festival del cinema a Varenna, il programma",
                    "Dieci film in riva al lago, proiezioni ogni sera alle 21 in piazza.", 3}}),
          rssFeed("Gazzetta Lariana",
                  {{"Bellagio, frana sulla statale 583: isolate trenta famiglie",
                    "Nella notte una frana ha chiuso la statale 583 tra Bellagio e Lezzeno. I "
                    "vigili del fuoco: nessun ferito e trenta famiglie isolate.",
                    3},
                   {"Mercato del sabato spostato in piazza Cavour",
                    "Per i lavori in viale Varese le bancarelle si trasferiscono in centro.", 5}}),
          rssFeed("Northern Herald",
                  {{"Landslide cuts off 30 families near Bellagio on Lake Como",
                    "A landslide blocked the 583 road between Bellagio and Lezzeno overnight. "
                    "Firefighters said nobody was hurt.",
                    2}})};
}

class StoryFeedsBundleTest : public ::testing::Test {
 protected:
  // The article of the feed titled `title`, once the service has analysed and placed it.
  std::optional<json> analysedArticle(const std::string& title) {
    json feed = service.call("GET", "/feed?limit=100", nullptr, token).json();
    for (const json& item : feed["items"]) {
      if (item.value("title", "") != title) continue;
      if (!item.contains("cluster") || item["cluster"].value("size", 0) < 3) return std::nullopt;
      json whole = service
                       .call("GET", "/articles/" + std::to_string(item["id"].get<std::int64_t>()),
                             nullptr, token)
                       .json()["item"];
      if (!whole.contains("ai_summary") || whole["ai_summary"].is_null()) return std::nullopt;
      if (!whole.contains("topics") || whole["topics"].empty()) return std::nullopt;
      return whole;
    }
    return std::nullopt;
  }

  LocalService service;
  FeedServer feeds;
  std::string token;
};

TEST_F(StoryFeedsBundleTest, ReadFeedsFillEveryScreenOfTheStory) {
  const std::string email = "fonti.proprie@orvane.test";
  token = service.registerAccount(email).at("access_token").get<std::string>();
  // Only the user's own feeds: the sources a new account starts with go.
  removeSources(service, token);
  const std::vector<FeedServer::Document> documents = storyFeeds();
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const std::string path = "/feed" + std::to_string(i) + ".xml";
    feeds.serve(path, documents[i]);
    HttpReply added = service.call("POST", "/sources", {{"url", feeds.url(path)}}, token);
    ASSERT_EQ(added.status, 201) << added.printable();
  }
  std::optional<json> story;
  ASSERT_TRUE(iterateUntil([&] { return (story = analysedArticle(kStory)).has_value(); }, 30s));
  const std::string id = std::to_string((*story)["id"].get<std::int64_t>());
  std::set<std::string> topics;
  for (const json& topic : (*story)["topics"]) topics.insert(topic["slug"]);
  HttpReply briefing = service.prepareTodaysBriefing(token);
  ASSERT_EQ(briefing.status, 200) << briefing.printable();
  // A trending topic of the story.
  const json overview = service.call("GET", "/topics", nullptr, token).json();
  std::string trending;
  for (const json& topic : overview["trending"]) {
    if (topics.contains(topic["slug"])) trending = topic["slug"];
  }
  ASSERT_FALSE(trending.empty()) << overview.dump();

  TempDir dir;
  BundleDriver orvane(dir.path(), bundleEnvironment(service, dir / "home"));
  ASSERT_FALSE(orvane.window().empty()) << orvane.process().standardError();
  ASSERT_TRUE(orvane.signIn(email, "una-password-di-prova")) << orvane.process().standardOutput();
  auto shows = [&](const std::string& name) { return orvane.shows(name); };
  auto tabTo = [&](const std::string& name) {
    return orvane.tabTo([&](const std::string& focused) { return focused == name; });
  };

  // The reader of the story, the newest article: "In breve", the topics, the other sources'
  // coverage, the deep dive.
  ASSERT_TRUE(iterateUntil([&] { return shows("featured_article"); }, 20s));
  ASSERT_EQ(tabTo("featured_article"), "featured_article") << orvane.focused();
  orvane.key("Return");
  ASSERT_TRUE(iterateUntil([&] { return shows("article_body"); }, 20s));
  EXPECT_TRUE(iterateUntil([&] { return shows("article_summary_card"); }));
  for (const std::string& slug : topics) EXPECT_TRUE(shows("article_topic_" + slug)) << slug;
  EXPECT_TRUE(iterateUntil([&] { return shows("cluster_section_title"); }, 20s));
  ASSERT_EQ(tabTo("article_deep_dive_button"), "article_deep_dive_button") << orvane.focused();
  orvane.key("Return");
  EXPECT_TRUE(iterateUntil([&] { return shows("article_deep_dive_card"); }, 20s));
  EXPECT_FALSE(shows("article_deep_dive_error"));
  orvane.key("Escape");
  ASSERT_TRUE(iterateUntil([&] { return !shows("article_screen"); }));

  // The briefing leads with the story.
  ASSERT_EQ(tabTo("briefing_today_card"), "briefing_today_card") << orvane.focused();
  orvane.key("Return");
  ASSERT_TRUE(iterateUntil([&] { return shows("briefing_content"); }, 20s));
  EXPECT_TRUE(shows("briefing_cluster_0"));
  orvane.key("Escape");

  // The story's topic trends, and has its feed.
  orvane.key("ctrl+2");
  ASSERT_TRUE(iterateUntil([&] { return shows("trending_topic_" + trending); }, 20s));
  ASSERT_EQ(tabTo("trending_topic_" + trending), "trending_topic_" + trending) << orvane.focused();
  orvane.key("Return");
  ASSERT_TRUE(iterateUntil([&] { return shows("topic_feed_screen"); }, 20s));
  EXPECT_TRUE(iterateUntil([&] { return shows("topic_article_" + id); }, 20s));
  clearStoredSession();
}

}  // namespace
}  // namespace orvane::testing
