// Every repository reports an answer it cannot read as the one bad-answer failure, never as
// the reader's own error: against an HTTP server in the test that answers with a value of
// the wrong kind where a record needs another.
#include "core/api/answer_content.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/auth/auth_repository.h"
#include "core/auth/last_user_record.h"
#include "features/article/article_repository.h"
#include "features/briefing/briefing_repository.h"
#include "features/cluster/cluster_repository.h"
#include "features/feed/feed_repository.h"
#include "features/saved/saved_repository.h"
#include "features/search/search_repository.h"
#include "features/sources/sources_repository.h"
#include "features/topics/topics_repository.h"
#include "support/content_repository_test.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::withoutValue;

// The base fixture supplies the API client, the tokens and the canned HTTP answers used below.
class AnswerContentTest : public testing::ContentRepositoryTest {};

TEST_F(AnswerContentTest, AReadingThatFailsIsTheUnexpectedContentFailure) {
  // A reading that succeeds passes its value through untouched.
  EXPECT_EQ(readAnswer([] { return 7; }), 7);
  // Two sources of error: the project's own field check, and the JSON library's exception when
  // text is read as a number. Both must come out as the same failure.
  const std::function<int()> failing[] = {
      [] {
        return static_cast<int>(requireInteger(json{{"id", "sette"}}, "id"));
      },
      [] { return json("testo").get<int>(); },
  };
  for (const auto& read : failing) {
    try {
      readAnswer(read);
      // Recorded without leaving the test, so the other reading is still tried.
      ADD_FAILURE() << "no failure";
    } catch (const ApiException& error) {
      // Status 0 sets this failure apart from one that carries an HTTP error status.
      EXPECT_EQ(error.statusCode(), 0);
      EXPECT_EQ(error.code(), "invalid_response");
      EXPECT_EQ(error.message(), "Il server ha risposto con un contenuto inatteso.");
    }
  }
}

TEST_F(AnswerContentTest, EveryRepositoryReportsAnUnreadableAnswerAsABadAnswer) {
  FeedRepository feed{api};
  SavedRepository saved{api};
  SearchRepository search{api};
  ClusterRepository cluster{api};
  TopicsRepository topics{api};
  ArticleRepository articles{api};
  BriefingRepository briefings{api};
  SourcesRepository sources{api};
  // The sign-in repository needs a last-user record; this one starts with no user.
  LastUserRecord noRecord{std::nullopt};
  AuthRepository auth{api, tokens, noRecord};

  // The nested braces make a JSON object whose items field is a string where the repositories
  // expect a list.
  const json notAList = {{"items", "non una lista"}};
  // The calls return different record types; withoutValue() drops the result so that all of them
  // fit one function type.
  struct Case {
    const char* path;
    json body;
    std::function<Task<void>()> call;
  };
  // Each body is well-formed JSON with one value of the wrong kind, at the depth where that
  // repository reads it. For /topics the followed list is a string; for /tags the braces around
  // "tag" make items an object instead of a list; for /briefings/3 the text sits in the id of the
  // nested briefing.
  const Case cases[] = {
      {"/feed", notAList, [&] { return withoutValue(feed.fetchFeed({})); }},
      {"/saved", notAList, [&] { return withoutValue(saved.fetchSaved()); }},
      {"/search", notAList, [&] { return withoutValue(search.search("il")); }},
      {"/clusters/5", {{"id", "cinque"}}, [&] { return withoutValue(cluster.fetchCluster(5)); }},
      {"/topics", {{"followed", "ai"}}, [&] { return withoutValue(topics.fetchTopics()); }},
      {"/articles/7",
       {{"id", 7}, {"title", 42}},
       [&] { return withoutValue(articles.fetchArticle(7)); }},
      {"/articles/7/translation",
       {{"total_chunks", "cinque"}},
       [&] { return withoutValue(articles.fetchTranslation(7)); }},
      {"/articles/7/deep-dive",
       {{"deep_dive", {{"what", 5}}}},
       [&] { return withoutValue(articles.requestDeepDive(7)); }},
      {"/briefings/today",
       {{"briefing", {{"title", 3}}}},
       [&] { return withoutValue(briefings.fetchToday()); }},
      {"/briefings/3",
       {{"briefing", {{"id", "tre"}}}},
       [&] { return withoutValue(briefings.fetchBriefing(3)); }},
      {"/briefings", notAList, [&] { return withoutValue(briefings.fetchArchive()); }},
      {"/sources", notAList, [&] { return withoutValue(sources.list()); }},
      {"/sources/7",
       {{"id", "sette"}},
       [&] { return withoutValue(sources.update(7, std::nullopt, {}, std::nullopt)); }},
      {"/sources/preview",
       {{"preview", {{"title", 1}}}},
       [&] { return withoutValue(sources.preview("https://a.example/feed")); }},
      {"/tags", {{"items", {{"tag", "AI"}}}}, [&] { return withoutValue(sources.listTags()); }},
      {"/auth/login",
       {{"user", {{"id", "uno"}}}},
       [&] { return withoutValue(auth.login("a@b.it", "una-password")); }},
  };
  for (const Case& c : cases) {
    // Names the endpoint in a failure, as every row expects the same message.
    SCOPED_TRACE(c.path);
    // The status is 200 and the body parses, so neither the HTTP layer nor the parser can be the
    // cause: only reading the record can fail.
    answer(std::string("/api/v1") + c.path, 200, "application/json", c.body.dump());
    // The call is made after its answer is set up. Comparing the message shows that the library's
    // own error text does not reach the user.
    EXPECT_EQ(failure(c.call()), "Il server ha risposto con un contenuto inatteso.");
  }
}

}  // namespace
}  // namespace orvane
