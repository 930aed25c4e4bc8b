// The content repository's requests and answer rules, against an HTTP server in the test.
#include "features/feed/feed_repository.h"

#include <gtest/gtest.h>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/http_test_server.h"
#include "core/api/token_storage.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::HttpTestServer;
using testing::runTask;
using namespace std::chrono_literals;

const json kArticle = {{"id", 7}, {"title", "Titolo"}};

class FeedRepositoryTest : public ::testing::Test {
 protected:
  // Answers every request to `path` with `status`, `contentType` and `body`.
  void answer(const std::string& path, int status, const std::string& contentType,
              const std::string& body) {
    server.on(path, [=](SoupServerMessage* message, const HttpTestServer::Request&) {
      HttpTestServer::reply(message, status, contentType, body);
    });
  }

  // The message of the ApiException that `task` fails with.
  template <typename T>
  std::string failure(Task<T> task) {
    try {
      runTask(std::move(task));
    } catch (const ApiException& error) {
      return error.message();
    }
    return "(no failure)";
  }

  HttpTestServer server;
  TokenStorage tokens{nullptr};
  ApiClient api{ApiClient::serviceConfig(server.url("/api/v1")), tokens};
  FeedRepository repository{api, 600ms};
};

TEST_F(FeedRepositoryTest, SendsQueryParametersInTheirOrder) {
  answer("/api/v1/feed", 200, "application/json", "{}");
  answer("/api/v1/saved", 200, "application/json", "{}");
  answer("/api/v1/search", 200, "application/json", "{}");
  struct Case {
    std::function<Task<FeedPage>()> call;
    const char* path;
    const char* query;
  };
  const Case cases[] = {
      {[&] { return repository.fetchFeed(); }, "/api/v1/feed", "limit=20"},
      {[&] {
         return repository.fetchFeed({"", "", ""});
       },
       "/api/v1/feed", "limit=20"},
      {[&] {
         return repository.fetchFeed({"c1", "tech", std::nullopt});
       },
       "/api/v1/feed", "limit=20&cursor=c1&category=tech"},
      {[&] {
         return repository.fetchFeed({"c2", std::nullopt, "ai"});
       },
       "/api/v1/feed", "limit=20&cursor=c2&topic=ai"},
      {[&] { return repository.fetchSaved(); }, "/api/v1/saved", "limit=50"},
      {[&] { return repository.search(""); }, "/api/v1/search", "q=&limit=20"},
      {[&] { return repository.search("città e mare", "x"); }, "/api/v1/search",
       "q=citt%C3%A0%20e%20mare&limit=20&cursor=x"},
  };
  for (const auto& testCase : cases) {
    runTask(testCase.call());
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().path, testCase.path);
    EXPECT_EQ(server.requests().back().query, testCase.query);
  }
}

TEST_F(FeedRepositoryTest, OperationsUseTheirMethodsAndPaths) {
  // Request lines as sent: an HTTP server would decode the paths.
  testing::RequestLineRecorder recorder;
  ApiClient recordedApi{ApiClient::serviceConfig(recorder.origin() + "/api/v1"), tokens};
  FeedRepository recorded{recordedApi};
  runTask(recorded.markRead(3));
  runTask(recorded.save(3));
  runTask(recorded.unsave(3));
  runTask(recorded.followTopic("a/b c"));
  runTask(recorded.unfollowTopic("a/b c"));
  EXPECT_EQ(
      recorder.lines(),
      (std::vector<std::string>{
          "POST /api/v1/articles/3/read HTTP/1.1", "POST /api/v1/articles/3/save HTTP/1.1",
          "DELETE /api/v1/articles/3/save HTTP/1.1", "PUT /api/v1/topics/a%2Fb%20c/follow HTTP/1.1",
          "DELETE /api/v1/topics/a%2Fb%20c/follow HTTP/1.1"}));
}

TEST_F(FeedRepositoryTest, ReadsAnswersByTheirRules) {
  answer("/api/v1/feed", 200, "application/json", "");
  FeedPage empty = runTask(repository.fetchFeed());
  EXPECT_TRUE(empty.items.empty());
  EXPECT_FALSE(empty.nextCursor.has_value());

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

  // A page that is not an object fails like a transport failure.
  answer("/api/v1/saved", 200, "application/json", "[]");
  try {
    runTask(repository.fetchSaved());
    FAIL();
  } catch (const ApiException& error) {
    EXPECT_EQ(error.code(), "network_error");
  }
}

TEST_F(FeedRepositoryTest, AiCallsWaitLongerThanOthers) {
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
  FeedRepository patient{shortApi, 30s};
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
  FeedRepository hasty{shortApi, 300ms};
  EXPECT_EQ(failure(hasty.requestDeepDive(7)), unreachable);
  server.releaseHeld();
}

}  // namespace
}  // namespace orvane
