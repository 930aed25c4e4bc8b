// The sources repository's requests and answer rules, against an HTTP server in the test.
#include "features/sources/sources_repository.h"

#include <gtest/gtest.h>

#include <functional>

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
using testing::withoutValue;

// The id matches the path /sources/7 used below; the fields left out are optional when a source is
// read.
const json kSource = {{"id", 7}, {"url", "https://a.example/feed"}};

// The repository runs on a real ApiClient, so these tests see the requests as they arrive at the
// server and the answers after the client has handled them.
class SourcesRepositoryTest : public ::testing::Test {
 protected:
  // Gives one fixed answer to a path whatever the method, and calling it again for that path
  // replaces the answer. The handler copies its values, because callers pass temporary strings
  // that are gone when the request comes.
  void answer(const std::string& path, int status, const std::string& contentType,
              const std::string& body) {
    server.on("/api/v1" + path, [=](SoupServerMessage* message, const HttpTestServer::Request&) {
      HttpTestServer::reply(message, status, contentType, body);
    });
  }
  // Only for a call that has just sent a JSON body: parsing an empty one throws.
  json lastBody() { return json::parse(server.requests().back().body); }

  HttpTestServer server;
  // The pointer is empty, so no secure storage stands behind the tokens. The order of these
  // members matters: the client is built from the server's address and the tokens, and the
  // repository from the client.
  TokenStorage tokens{std::shared_ptr<engine::SecureStorage>()};
  ApiClient api{ApiClient::serviceConfig(server.url("/api/v1")), tokens};
  SourcesRepository repository{api};
};

TEST_F(SourcesRepositoryTest, TagsReadTheSameFromABareArrayAndFromItems) {
  // The bare "x" is skipped because it is not an object, and "Eco" gets 0 for its missing count.
  const json tags = json::array({{{"tag", "AI"}, {"count", 3}}, "x", {{"tag", "Eco"}}});
  const std::vector<TagCount> expected{{"AI", 3}, {"Eco", 0}};
  const std::pair<std::string, std::vector<TagCount>> cases[] = {
      {tags.dump(), expected},
      {json{{"items", tags}}.dump(), expected},
      {R"({"tag": "AI", "count": 1})", {}},
      {R"("AI")", {}},
  };
  for (const auto& [body, result] : cases) {
    answer("/tags", 200, "application/json", body);
    EXPECT_EQ(runTask(repository.listTags()), result) << body;
  }
  // "items" that is present but not an array is an error, while an answer with no list at all, as
  // in the cases above, reads as no tags.
  answer("/tags", 200, "application/json", R"({"items": {"tag": "AI"}})");
  EXPECT_THROW(runTask(repository.listTags()), ApiException);
  // The suggestions stop at their cap, bare or in "items".
  json many = json::array();
  for (std::size_t i = 0; i < SourcesRepository::kMaxListedTags + 3; ++i)
    many.push_back({{"tag", "t" + std::to_string(i)}});
  for (const json& body : {many, json{{"items", many}}}) {
    answer("/tags", 200, "application/json", body.dump());
    EXPECT_EQ(runTask(repository.listTags()).size(), SourcesRepository::kMaxListedTags);
  }
}

TEST_F(SourcesRepositoryTest, TheListTakesTheObjectsOfItems) {
  // Entries that are not objects are skipped, so the 5 leaves two sources. Missing or null "items"
  // give an empty list, and so does a bare array, which the tags would accept.
  const std::pair<std::string, std::size_t> cases[] = {
      {json{{"items", {kSource, 5, kSource}}}.dump(), 2},
      {"{}", 0},
      {R"({"items": null})", 0},
      {json::array({kSource}).dump(), 0},
      {json{{"items", {{{"url", "x"}}, kSource}}}.dump(), 1},  // a source needs its id
  };
  for (const auto& [body, count] : cases) {
    answer("/sources", 200, "application/json", body);
    EXPECT_EQ(runTask(repository.list()).items.size(), count) << body;
  }
  answer("/sources", 200, "application/json", R"({"items": "x"})");
  EXPECT_THROW(runTask(repository.list()), ApiException);
}

TEST_F(SourcesRepositoryTest, TheListStopsAtItsCapAndSaysHowManyItLeftOut) {
  const std::size_t cap = SourcesRepository::kMaxListedSources;
  // Exactly at the cap nothing is left out; with 25 more, omitted is 25 and listed() still gives
  // the full number.
  for (std::size_t listed : {cap, cap + 25}) {
    json items = json::array();
    for (std::size_t id = 1; id <= listed; ++id) items.push_back({{"id", id}});
    answer("/sources", 200, "application/json", json{{"items", items}}.dump());
    const CappedList<Source> sources = runTask(repository.list());
    EXPECT_EQ(sources.items.size(), cap);
    // The ids count up from 1, so a last id equal to the cap shows that the first sources are the
    // ones kept.
    EXPECT_EQ(sources.items.back().id, static_cast<std::int64_t>(cap));
    EXPECT_EQ(sources.omitted, listed - cap);
    EXPECT_EQ(sources.listed(), listed);
  }
}

TEST_F(SourcesRepositoryTest, SendsTheBodiesOfAddAndUpdate) {
  answer("/sources", 201, "application/json", kSource.dump());
  answer("/sources/7", 200, "application/json", kSource.dump());
  struct Case {
    // A function rather than a task, so that each request is made in its own turn of the loop and
    // is the last one the server has seen.
    std::function<Task<Source>()> call;
    const char* method;
    json body;
  };
  // An add leaves out a missing or blank name and an empty tag list, but a list holding only
  // blanks is sent as []. An update sends name and tags each time, with null and [] when there are
  // none, and the url only when given. Tags are trimmed, freed of repeats that differ in case, and
  // sorted: "tech", " AI ", "ai" become "AI", "tech".
  const Case cases[] = {
      {[&] { return repository.add("https://a.example/feed", "rss", std::nullopt, {}); },
       "POST",
       {{"type", "rss"}, {"url", "https://a.example/feed"}}},
      {[&] { return repository.add("u", "hn", "   ", {" "}); },
       "POST",
       {{"type", "hn"}, {"url", "u"}, {"tags", json::array()}}},
      {[&] {
         return repository.add("u", "rss", "  Mio  ", {"tech", " AI ", "ai"});
       },
       "POST",
       {{"type", "rss"}, {"url", "u"}, {"custom_title", "Mio"}, {"tags", {"AI", "tech"}}}},
      {[&] { return repository.update(7, std::nullopt, {}, std::nullopt); },
       "PATCH",
       {{"custom_title", nullptr}, {"tags", json::array()}}},
      {[&] {
         return repository.update(7, "Mio", {"b", "A"}, "https://b.example");
       },
       "PATCH",
       {{"custom_title", "Mio"}, {"tags", {"A", "b"}}, {"url", "https://b.example"}}},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(runTask(testCase.call()).id, 7);
    EXPECT_EQ(server.requests().back().method, testCase.method);
    EXPECT_EQ(lastBody(), testCase.body);
  }
  // The last case is an update, so the id must be part of the path.
  EXPECT_EQ(server.requests().back().path, "/api/v1/sources/7");
}

TEST_F(SourcesRepositoryTest, APreviewIsReadNestedOrBare) {
  const json preview = {{"type", "reddit"}, {"url", "https://r.example/r/x"}, {"title", "x"}};
  // The service may wrap the preview in an object or send it as the whole body; both must read the
  // same.
  for (const json& body : {json{{"preview", preview}}, preview}) {
    answer("/sources/preview", 200, "application/json", body.dump());
    SourcePreview read = runTask(repository.preview("r.example/r/x"));
    EXPECT_EQ(read.type, "reddit") << body;
    EXPECT_EQ(read.title, "x") << body;
    // The address goes out as typed, without a scheme added.
    EXPECT_EQ(lastBody(), (json{{"url", "r.example/r/x"}}));
  }
}

TEST_F(SourcesRepositoryTest, AnAnswerWithoutBodyIsAnInvalidResponse) {
  answer("/sources", 201, "application/json", "");
  answer("/sources/7", 204, "application/json", "");
  answer("/sources/preview", 200, "text/plain", "");
  // Each of these calls must return something read from the body, so an empty one fails even under
  // a success status. The results are dropped to give the three calls one type.
  const std::function<Task<void>()> calls[] = {
      [&] { return withoutValue(repository.add("u", "rss", std::nullopt, {})); },
      [&] { return withoutValue(repository.update(7, std::nullopt, {}, std::nullopt)); },
      [&] { return withoutValue(repository.preview("u")); },
  };
  for (const auto& call : calls) {
    try {
      runTask(call());
      ADD_FAILURE() << "no failure";
    } catch (const ApiException& error) {
      EXPECT_EQ(error.code(), "invalid_response");
    }
  }
  runTask(repository.remove(7));  // a removal has nothing to read
  // The 204 that made the update fail is answered to this DELETE too, as the handler does not look
  // at the method.
  EXPECT_EQ(server.requests().back().method, "DELETE");
}

}  // namespace
}  // namespace orvane
