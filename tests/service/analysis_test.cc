// The analysis of feed articles through the real service: an article read from a feed
// on 127.0.0.1 gets its summary and topics, the same topic in two articles trends,
// articles stored while the analysis was off are done after a start with it on, and
// the demo data set keeps its written answers.
#include <glib.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content_fixture.h"
#include "support/feed_server.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

struct FeedEntry {
  std::string id;
  std::string title;
  std::vector<std::string> paragraphs;  // empty: an entry with a summary line only
};

// Positions matter: the tests take entry 0 as the one without paragraphs and entries 1 and 2 as
// the long ones. Titles must stay distinct because articles are looked up by them. Both long texts
// repeat Christine Lagarde and the Banca centrale europea, so that the two share topics.
const std::vector<FeedEntry>& entries() {
  static const std::vector<FeedEntry> list = {
      {"breve", "Breve: sciopero dei treni venerdì", {}},
      {"tassi",
       "La Bce alza i tassi di un quarto di punto",
       {"La Banca centrale europea ha alzato ieri i tassi di interesse di un quarto di punto, "
        "come i mercati si aspettavano da settimane.",
        "La presidente Christine Lagarde ha spiegato che l'inflazione resta troppo alta e che "
        "i tassi di interesse servono a raffreddare i prezzi.",
        "Secondo Christine Lagarde, la Banca centrale europea potrebbe alzare ancora i tassi "
        "di interesse in autunno se i prezzi non scenderanno.",
        "Le banche temono un calo dei prestiti alle famiglie e alle imprese.",
        "Il governo prepara intanto la manovra di fine anno.",
        "A Francoforte la riunione è durata più del solito, fino a sera.",
        "Per la Banca centrale europea i tassi di interesse restano lo strumento principale "
        "contro l'inflazione che colpisce i salari."}},
      {"lagarde",
       "Lagarde al Parlamento: «Non abbiamo finito»",
       {"Christine Lagarde ha parlato ieri davanti al Parlamento europeo di Strasburgo per "
        "spiegare le ultime scelte della Banca centrale europea.",
        "Ai deputati Christine Lagarde ha detto che la lotta all'inflazione non è finita e "
        "che servirà ancora tempo.",
        "Molti deputati hanno chiesto alla Banca centrale europea di pensare anche alla "
        "crescita e al lavoro.",
        "La seduta è stata interrotta per qualche minuto da una protesta in aula.",
        "Fuori dal Parlamento europeo un gruppo di agricoltori manifestava per altri motivi.",
        "Christine Lagarde tornerà a Strasburgo in primavera per la relazione annuale della "
        "Banca centrale europea.",
        "Fino ad allora la Banca centrale europea deciderà mese per mese, ha concluso."}},
  };
  return list;
}

// An Atom document of the entries, all published an hour ago.
std::string atomDocument(const std::vector<FeedEntry>& list = entries()) {
  // The time is taken from the real clock at each call, because the service judges by itself what
  // is recent; a fixed date would in time stop trending.
  g_autoptr(GDateTime) now = g_date_time_new_now_utc();
  g_autoptr(GDateTime) anHourAgo = g_date_time_add_hours(now, -1);
  g_autofree gchar* published = g_date_time_format_iso8601(anHourAgo);
  std::string body =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\">"
      "<title>Cronache economiche</title><link href=\"https://economia.example/\"/>";
  // Link and id are built from entry.id alone, so a document served later with other paragraphs
  // still speaks of the same entries.
  for (const FeedEntry& entry : list) {
    body += "<entry><title>" + entry.title + "</title><link href=\"https://economia.example/" +
            entry.id + "\"/><id>urn:economia:" + entry.id + "</id><published>" + published +
            "</published><summary>Il punto in breve.</summary>";
    if (!entry.paragraphs.empty()) {
      body += "<content type=\"html\">";
      for (const std::string& paragraph : entry.paragraphs) {
        // Content of type html carries its markup escaped, and a feed reader gets <p> back after
        // parsing the XML. The paragraph itself goes in unescaped, so the texts above must not
        // contain & or <.
        body += "&lt;p&gt;" + paragraph + "&lt;/p&gt;";
      }
      body += "</content>";
    }
    body += "</entry>";
  }
  return body + "</feed>";
}

class AnalysisTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    serveFeed(entries());
  }

  // Puts a document of these entries at the one path the tests use. Calling it again with other
  // entries is how a test changes the feed under a source already added.
  void serveFeed(const std::vector<FeedEntry>& list) {
    FeedServer::Document document;
    document.contentType = "application/atom+xml";
    document.body = atomDocument(list);
    feeds.serve("/economia.xml", document);
  }

  // Adds the feed to the given service for the given account and returns the source's id. A
  // failure is only expected, not asserted, because ASSERT macros can't be used in a function that
  // returns a value. Without an id in the reply the result is 0, which articlesOf takes to mean
  // every source.
  std::int64_t addFeedSource(LocalService& to, const std::string& accessToken) {
    HttpReply added =
        to.call("POST", "/sources", {{"url", feeds.url("/economia.xml")}}, accessToken);
    EXPECT_EQ(added.status, 201) << added.printable();
    return added.json().value("id", std::int64_t{0});
  }

  // The feed's articles of one source (all of them: the demo's when `sourceId` is 0), by
  // title.
  static std::map<std::string, json> articlesOf(LocalService& from, const std::string& accessToken,
                                                std::int64_t sourceId) {
    // Keyed by title, so two articles with the same title would leave only the later one.
    std::map<std::string, json> articles;
    for (const json& item : allPagesFrom(from, accessToken, "/feed", "limit=100")) {
      bool ofSource = item["source"]["id"] == sourceId;
      if (sourceId == 0 || ofSource) articles[item["title"]] = item;
    }
    return articles;
  }

  // Waits until the two long articles of the source have their summaries.
  static std::map<std::string, json> analysedArticles(LocalService& from,
                                                      const std::string& accessToken,
                                                      std::int64_t sourceId) {
    std::map<std::string, json> articles;
    // The analysis runs in the background, so the feed is read again until both summaries are
    // there, for at most 60 seconds. The size is compared first, so the titles are looked up only
    // once all three articles have arrived. The short entry gets no summary and isn't waited for.
    // After a timeout the last state read is returned, with the failure already recorded.
    bool done = iterateUntil(
        [&] {
          articles = articlesOf(from, accessToken, sourceId);
          return articles.size() == entries().size() &&
                 articles[entries()[1].title].contains("ai_summary") &&
                 articles[entries()[2].title].contains("ai_summary");
        },
        60s);
    EXPECT_TRUE(done) << json(articles).dump();
    return articles;
  }

  static void expectAnalysed(const std::map<std::string, json>& articles) {
    // Starts at 1 because entry 0 has no paragraphs to compare a summary with.
    for (std::size_t i = 1; i < entries().size(); ++i) {
      const FeedEntry& entry = entries()[i];
      SCOPED_TRACE(entry.title);
      const json& article = articles.at(entry.title);
      // A missing summary becomes an empty string, which passes the length check but fails the
      // next one, since it starts with none of the paragraphs.
      std::string summary = article.value("ai_summary", "");
      // size() counts bytes, not characters, and an accented letter such as è takes two in UTF-8;
      // the bound is 1,800 bytes.
      EXPECT_LE(summary.size(), 600u * 3);
      // Whole sentences of the article: it opens as one of its paragraphs does.
      EXPECT_TRUE(
          std::any_of(entry.paragraphs.begin(), entry.paragraphs.end(),
                      [&](const std::string& paragraph) { return summary.starts_with(paragraph); }))
          << summary;
      std::vector<std::string> slugs;
      for (const json& topic : article["topics"]) slugs.push_back(topic["slug"]);
      EXPECT_LE(slugs.size(), 5u);
      EXPECT_NE(std::find(slugs.begin(), slugs.end(), "christine-lagarde"), slugs.end())
          << article["topics"].dump();
      EXPECT_NE(std::find(slugs.begin(), slugs.end(), "banca-centrale-europea"), slugs.end())
          << article["topics"].dump();
    }
  }

  FeedServer feeds;
};

TEST_F(AnalysisTest, AFeedArticleGetsASummaryAndTopicsThatTrendAndTheDemoKeepsItsOwn) {
  // Read before the feed is added, while source 0, meaning all, still gives only the demo's
  // articles.
  std::map<std::string, json> demoBefore = articlesOf(service, token, 0);
  json topicsBefore = get("/topics").json();
  std::int64_t source = addFeedSource(service, token);

  std::map<std::string, json> articles = analysedArticles(service, token, source);
  expectAnalysed(articles);

  // The same topic in both articles, one hour old, in the sources of a reader who
  // follows only this one: it trends for them.
  std::string readerToken = service.registerAccount("lettore@orvane.local")["access_token"];
  json demoSources = getAs(readerToken, "/sources").json();
  ASSERT_FALSE(demoSources["items"].empty());
  // The new account already follows some sources. They are removed so that the topics trending for
  // this reader can come only from the feed added next.
  for (const json& demoSource : demoSources["items"]) {
    std::string path = "/sources/" + std::to_string(demoSource["id"].get<std::int64_t>());
    ASSERT_EQ(service.call("DELETE", path, nullptr, readerToken).status, 204);
  }
  // A second account adding the same address gets the same source id. Its articles are already
  // analysed, so the topics can be read without waiting again.
  ASSERT_EQ(addFeedSource(service, readerToken), source);
  json trending = getAs(readerToken, "/topics").json()["trending"];
  auto lagardeTrend = std::find_if(trending.begin(), trending.end(), [](const json& topic) {
    return topic["slug"] == "christine-lagarde";
  });
  ASSERT_NE(lagardeTrend, trending.end()) << trending.dump();
  // One for each long article.
  EXPECT_EQ((*lagardeTrend)["count"], 2);
  EXPECT_EQ((*lagardeTrend)["label"], "Christine Lagarde");
  // The article with a summary line only has no summary of its own.
  EXPECT_FALSE(articles[entries()[0].title].contains("ai_summary"));

  // The demo's articles and topics are as they were written.
  std::map<std::string, json> demoAfter = articlesOf(service, token, 0);
  // demoAfter also holds the new feed's articles, so the loop goes over the titles known before
  // and ignores the rest.
  for (const auto& [title, before] : demoBefore) {
    SCOPED_TRACE(title);
    ASSERT_TRUE(demoAfter.contains(title));
    EXPECT_EQ(demoAfter[title].value("ai_summary", ""), before.value("ai_summary", ""));
    EXPECT_EQ(demoAfter[title]["topics"], before["topics"]);
  }
  // Only the followed topics are compared: the demo account now has the new feed too, so its
  // trending list may rightly differ.
  EXPECT_EQ(get("/topics").json()["followed"], topicsBefore["followed"]);
}

TEST_F(AnalysisTest, ArticlesStoredWithTheAnalysisOffAreDoneAfterAStartWithItOn) {
  LocalService::Options off;
  off.extraArguments = {"--no-analysis"};
  // A second service, separate from the fixture's own, because the analysis is switched off by a
  // start argument.
  LocalService paused(off);
  std::string pausedToken = paused.signInDemo()["access_token"];
  std::int64_t source = addFeedSource(paused, pausedToken);

  // Read without polling: the articles must already be stored when the request that added the
  // source returns.
  std::map<std::string, json> stored = articlesOf(paused, pausedToken, source);
  ASSERT_EQ(stored.size(), entries().size());
  for (const auto& [title, article] : stored) {
    SCOPED_TRACE(title);
    EXPECT_FALSE(article.contains("ai_summary"));
    EXPECT_TRUE(article["topics"].empty());
  }

  // The empty argument list drops --no-analysis. The token and the source id from before the
  // restart are used again, so accounts and articles must survive it, and the articles left
  // waiting must be picked up without the feed being added anew.
  paused.restart({});
  expectAnalysed(analysedArticles(paused, pausedToken, source));
}

TEST_F(AnalysisTest, AnArticleWhoseTextChangesIsAnalysedAgain) {
  LocalService::Options refreshing;
  // With the interval at 0 the service reads the feed again by itself, so the test only has to
  // change the document.
  refreshing.extraArguments = {"--feed-refresh-minutes", "0"};
  LocalService reading(refreshing);
  std::string readingToken = reading.signInDemo()["access_token"];
  std::int64_t source = addFeedSource(reading, readingToken);
  // The first analysis must be complete, with Lagarde among the topics, or her absence at the end
  // would prove nothing.
  expectAnalysed(analysedArticles(reading, readingToken, source));

  // The second article now speaks of someone else; each read of the feed reads it again.
  std::vector<FeedEntry> changed = entries();
  for (std::string& paragraph : changed[1].paragraphs) {
    // Searches from the start after each replacement until the name is gone. This ends because the
    // new name doesn't contain the old one.
    for (std::size_t at; (at = paragraph.find("Christine Lagarde")) != std::string::npos;) {
      paragraph.replace(at, std::string("Christine Lagarde").size(), "Mario Draghi");
    }
  }
  // Title and id stay as they were, so this changes the stored article and the lookup by title
  // below still finds it.
  serveFeed(changed);
  json article;
  // Holds article by reference, so each call gives the slugs of the latest version read.
  auto topicsOf = [&article] {
    std::vector<std::string> slugs;
    for (const json& topic : article["topics"]) slugs.push_back(topic["slug"]);
    return slugs;
  };
  bool analysedAgain = iterateUntil(
      [&] {
        // Until the article is found, the lookup gives a null value, which yields no slugs, and
        // the wait goes on.
        article = articlesOf(reading, readingToken, source)[changed[1].title];
        std::vector<std::string> slugs = topicsOf();
        return std::find(slugs.begin(), slugs.end(), "mario-draghi") != slugs.end();
      },
      60s);
  ASSERT_TRUE(analysedAgain) << article.dump();
  std::vector<std::string> slugs = topicsOf();
  // The old topic must be gone, not merely joined by the new one, and the summary must be drawn
  // from the new text as well.
  EXPECT_EQ(std::find(slugs.begin(), slugs.end(), "christine-lagarde"), slugs.end());
  EXPECT_EQ(article.value("ai_summary", "").find("Lagarde"), std::string::npos);
}

}  // namespace
}  // namespace orvane::testing
