// The article repository's requests and answer rules, against an HTTP server in the
// test: the article, its read mark, the translation and the deep dive with the AI's own
// time limit.
#include "features/article/article_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/content_repository_test.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::HttpTestServer;
using testing::runTask;
using namespace std::chrono_literals;

const json kArticle = {{"id", 7}, {"title", "Titolo"}};

class ArticleRepositoryTest : public testing::ContentRepositoryTest {
 protected:
  ArticleRepository repository{api, 600ms};
};

TEST_F(ArticleRepositoryTest, TheReadMarkIsAPost) {
  ArticleRepository recorded{recordedApi};
  runTask(recorded.markRead(3));
  EXPECT_EQ(recorder.lines(), std::vector<std::string>{"POST /api/v1/articles/3/read HTTP/1.1"});
}

TEST_F(ArticleRepositoryTest, ReadsAnswersByTheirRules) {
  answer("/api/v1/articles/7", 200, "application/json", kArticle.dump());
  EXPECT_EQ(runTask(repository.fetchArticle(7)).id, 7);
  answer("/api/v1/articles/7", 200, "application/json", json{{"item", kArticle}}.dump());
  EXPECT_EQ(runTask(repository.fetchArticle(7)).title, "Titolo");

  const std::string invalid = "Risposta del server non valida.";
  answer("/api/v1/articles/8", 200, "application/json", "[]");
  EXPECT_EQ(failure(repository.fetchArticle(8)), invalid);
  answer("/api/v1/articles/7/translation/0", 200, "application/json", R"({"html": ""})");
  EXPECT_EQ(failure(repository.translateChunk(7, 0)), invalid);
  answer("/api/v1/articles/7/translation/1", 200, "application/json", R"({"html": "<p>Ciao</p>"})");
  EXPECT_EQ(runTask(repository.translateChunk(7, 1)), "<p>Ciao</p>");
  answer("/api/v1/articles/7/deep-dive", 200, "application/json", R"({"deep_dive": []})");
  EXPECT_EQ(failure(repository.requestDeepDive(7)), invalid);
}

TEST_F(ArticleRepositoryTest, AiCallsWaitLongerThanOthers) {
  // Every answer is held until the test lets it go.
  for (const char* path : {"/api/v1/articles/7", "/api/v1/articles/7/deep-dive"}) {
    server.on(path, [this](SoupServerMessage* message, const HttpTestServer::Request&) {
      HttpTestServer::replyJson(message, 200, {{"deep_dive", {{"what", "Perché"}}}, {"id", 7}});
      server.hold(message);
    });
  }
  // The usual silence allowed is short here; the AI calls' own one replaces it.
  HttpClientConfig config = ApiClient::serviceConfig(server.url("/api/v1"));
  config.receiveTimeout = 100ms;
  ApiClient shortApi{config, tokens};
  ArticleRepository patient{shortApi, 30s};
  const std::string unreachable = "Impossibile contattare il server. Controlla la connessione.";

  auto deepDive = testing::start(patient.requestDeepDive(7));
  auto article = testing::start(patient.fetchArticle(7));
  ASSERT_TRUE(testing::iterateUntil([&] { return article->done; }));
  EXPECT_TRUE(article->error);
  // The usual limit has passed for the deep dive as well: it still waits.
  EXPECT_FALSE(deepDive->done);
  server.releaseHeld();
  ASSERT_TRUE(testing::iterateUntil([&] { return deepDive->done; }));
  ASSERT_FALSE(deepDive->error);
  EXPECT_EQ(deepDive->value->what, "Perché");

  // And the AI limit itself ends a call that stays silent.
  ArticleRepository hasty{shortApi, 300ms};
  EXPECT_EQ(failure(hasty.requestDeepDive(7)), unreachable);
  server.releaseHeld();
}

}  // namespace
}  // namespace orvane
