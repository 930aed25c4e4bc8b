// The topics holders against the local news service, each test as a user of its own: the
// overview's follow and unfollow rules (place by label, unknown topics, refusals, a follow
// before the overview loaded), and one topic's feed with its paging and refreshes.
#include "features/topics/topics_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/token_storage.h"
#include "features/feed/feed_repository.h"
#include "features/topics/topic_feed_controller.h"
#include "features/topics/topics_repository.h"
#include "support/local_service.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::iterateUntil;
using testing::runTask;
using testing::start;

std::vector<std::string> slugs(const std::vector<TopicCount>& topics) {
  std::vector<std::string> result;
  for (const TopicCount& topic : topics) result.push_back(topic.slug);
  return result;
}

bool lists(const std::vector<TopicCount>& topics, const std::string& slug) {
  for (const TopicCount& topic : topics) {
    if (topic.slug == slug) return true;
  }
  return false;
}

// Each test gets a fresh account on one service process shared by the suite, so follows made by
// one test never show up in another. The requests run on real HTTP paths, and the tests steer
// single answers with faults and check traffic through the request counts.
class TopicsControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Enough articles that one topic's feed spans several pages.
    service_ = std::make_unique<testing::LocalService>(
        testing::LocalService::Options{.seedArguments = {"--articles", "400"}});
  }
  static void TearDownTestSuite() { service_.reset(); }

  // The order matters: faults left over from an earlier test go first, or they could hit the
  // registration, and the counts are reset last, so that signing up is not counted. The members
  // below are already built at this point, which is why the tokens are saved into a storage that
  // the client already uses.
  void SetUp() override {
    service().clearFaults();
    // Static, so the number keeps rising although every test has a new fixture object.
    static std::atomic<int> users = 0;
    json session = service().registerAccount("topics" + std::to_string(++users) + "@orvane.test");
    accessToken = session.at("access_token").get<std::string>();
    runTask(tokens.save(accessToken, session.at("refresh_token").get<std::string>()));
    service().resetRequestCounts();
  }

  static testing::LocalService& service() { return *service_; }

  // Creating the controller is enough to start the first load. This returns once loading is over,
  // with data or with an error, so a test that wants a failing first load has to set the fault
  // before calling it.
  std::unique_ptr<TopicsController> startTopics() {
    auto topics = std::make_unique<TopicsController>(topicsRepository);
    EXPECT_TRUE(iterateUntil([&] { return !topics->value().isLoading(); }));
    return topics;
  }
  std::unique_ptr<TopicFeedController> startFeed(const std::string& slug) {
    auto feed = std::make_unique<TopicFeedController>(repository, slug);
    EXPECT_TRUE(iterateUntil([&] { return !feed->value().isLoading(); }));
    return feed;
  }
  // The next request of `method` and `path` is refused with 502 and this message.
  void refuseNext(const std::string& method, const std::string& path) {
    service().addFault(
        {{"path", path}, {"method", method}, {"status", 502}, {"message", "Servizio in panne."}});
  }
  // Replaces the answer to the next feed request with `body`. Any request to the feed path can use
  // it up, including one a test makes directly through the service.
  void answerNextFeed(const json& body) {
    service().addFault({{"path", "/feed"},
                        {"status", 200},
                        {"envelope", false},
                        {"content_type", "application/json"},
                        {"body", body.dump()}});
  }
  // Every article of the topic, as the service pages them.
  std::vector<std::int64_t> allOfTopic(const std::string& slug) {
    // The loop keeps the whole query suffix in `cursor`: empty for the first page, then
    // "&cursor=...", and empty again when the service sends no string, which ends it. These
    // requests count as feed requests too, so a test that checks counts resets them afterwards.
    std::vector<std::int64_t> ids;
    std::string cursor;
    do {
      json page = service()
                      .call("GET", "/feed?limit=100&topic=" + slug + cursor, nullptr, accessToken)
                      .json();
      for (const json& item : page["items"]) ids.push_back(item["id"]);
      cursor = page["next_cursor"].is_string() ? "&cursor=" + page["next_cursor"].get<std::string>()
                                               : "";
    } while (!cursor.empty());
    return ids;
  }
  static std::vector<std::int64_t> ids(const TopicFeedState& state) {
    std::vector<std::int64_t> result;
    for (const Article& article : state.items) result.push_back(article.id);
    return result;
  }

  std::string accessToken;
  // Declared in order of dependence: the client is built from the storage and both repositories
  // from the client, and members are constructed from top to bottom.
  TokenStorage tokens{std::shared_ptr<engine::SecureStorage>()};
  ApiClient api{ApiClient::serviceConfig(service().baseUrl()), tokens};
  FeedRepository repository{api};
  TopicsRepository topicsRepository{api};

 private:
  static inline std::unique_ptr<testing::LocalService> service_;
};

TEST_F(TopicsControllerTest, FollowingPlacesTheTopicByLabelIgnoringCaseWithoutAReload) {
  auto topics = startTopics();
  // A copy, because the follows below change the controller's own value and the two are compared
  // afterwards.
  const TopicsOverview initial = topics->value().value();
  ASSERT_TRUE(initial.followed.empty());
  for (const char* slug : {"trasporti", "laghi", "programmazione"})
    ASSERT_TRUE(lists(initial.trending, slug));
  // "calcio" is a topic of the service, but not among the trending ones.
  ASSERT_FALSE(lists(initial.trending, "calcio"));

  // The order is deliberately not alphabetical, and "laghi" comes twice: the second follow still
  // sends its request but must not list the topic again.
  for (const char* slug : {"trasporti", "calcio", "laghi", "programmazione", "laghi"})
    runTask(topics->follow(slug));

  const TopicsOverview& now = topics->value().value();
  // "calcio", "Laghi", "Programmazione", "Trasporti": the lower-case label decides.
  EXPECT_EQ(slugs(now.followed),
            (std::vector<std::string>{"calcio", "laghi", "programmazione", "trasporti"}));
  // A topic absent from the trending list brings no label or count with it, so its slug serves as
  // label and its count is 0.
  EXPECT_EQ(now.followed[0], (TopicCount{.slug = "calcio", .label = "calcio", .count = 0}));
  for (const TopicCount& topic : initial.trending) {
    if (topic.slug == "trasporti") {
      // A trending topic moves over whole, keeping its label and count; "trasporti" is last of the
      // four, at index 3.
      EXPECT_EQ(now.followed[3], topic);
    }
  }
  for (const char* slug : {"trasporti", "laghi", "programmazione"})
    EXPECT_FALSE(lists(now.trending, slug));
  // Four different topics were followed, but "calcio" was not trending, so only three leave the
  // list.
  EXPECT_EQ(now.trending.size(), initial.trending.size() - 3);
  EXPECT_EQ(service().requestCount("GET", "/topics"), 1);
  EXPECT_EQ(service().requestCount("PUT", "/topics/laghi/follow"), 2);
}

TEST_F(TopicsControllerTest, UnfollowingDropsTheTopicWhichIsTrendingAgainOnlyAfterARefresh) {
  auto topics = startTopics();
  runTask(topics->follow("laghi"));
  runTask(topics->unfollow("laghi"));
  EXPECT_TRUE(topics->value().value().followed.empty());
  // Unfollowing edits only the followed list; the trending one is computed by the service and
  // returns with the next load.
  EXPECT_FALSE(lists(topics->value().value().trending, "laghi"));

  // Started without waiting, so that the loading state can be seen before the answer arrives.
  auto refreshed = start(topics->refresh());
  EXPECT_TRUE(topics->value().isLoading());
  ASSERT_TRUE(iterateUntil([&] { return refreshed->done; }));
  EXPECT_TRUE(lists(topics->value().value().trending, "laghi"));
}

TEST_F(TopicsControllerTest, ARefusalReachesTheCallerAndLeavesTheOverview) {
  auto topics = startTopics();
  runTask(topics->follow("calcio"));
  const TopicsOverview before = topics->value().value();
  struct Case {
    const char* method;
    bool follow;
    const char* slug;
  };
  // "calcio" is already followed, so its refused removal would show if it had been applied anyway;
  // "turismo" does the same for a refused addition.
  for (const Case& c : {Case{"PUT", true, "turismo"}, Case{"DELETE", false, "calcio"}}) {
    SCOPED_TRACE(c.method);
    refuseNext(c.method, std::string("/topics/") + c.slug + "/follow");
    try {
      runTask(c.follow ? topics->follow(c.slug) : topics->unfollow(c.slug));
      ADD_FAILURE() << "no failure";
    } catch (const ApiException& failure) {
      EXPECT_EQ(failure.message(), "Servizio in panne.");
    }
    EXPECT_EQ(topics->value().value(), before);
  }
}

TEST_F(TopicsControllerTest, FollowingWithoutAnOverviewReloadsTheWholeOverview) {
  refuseNext("GET", "/topics");
  auto topics = startTopics();
  ASSERT_TRUE(topics->value().hasError());

  runTask(topics->follow("calcio"));
  // The follow may finish before the reload it sets off, so the data is waited for separately.
  ASSERT_TRUE(iterateUntil([&] { return topics->value().hasData(); }));
  EXPECT_EQ(slugs(topics->value().value().followed), std::vector<std::string>{"calcio"});
  // The refused first load counts as well: one refused request plus one reload.
  EXPECT_EQ(service().requestCount("GET", "/topics"), 2);
}

TEST_F(TopicsControllerTest, ATopicFeedPagesOneRequestAtATimeToItsEnd) {
  const std::vector<std::int64_t> expected = allOfTopic("mercati");
  // More than 40 articles at 20 a page means at least three pages, so the loop below runs at least
  // twice.
  ASSERT_GT(expected.size(), 40u);
  service().resetRequestCounts();
  auto feed = startFeed("mercati");
  ASSERT_EQ(feed->value().value().items.size(), 20u);

  while (feed->value().value().nextCursor) {
    // Asked twice while the page loads: one request.
    auto first = start(feed->loadMore());
    auto second = start(feed->loadMore());
    EXPECT_TRUE(feed->value().value().isLoadingMore);
    ASSERT_TRUE(iterateUntil([&] { return first->done && second->done; }));
    ASSERT_FALSE(feed->value().value().isLoadingMore);
  }
  EXPECT_EQ(ids(feed->value().value()), expected);
  // With 45 articles, for example, 45 / 20 + 1 gives 3 requests, for pages of 20, 20 and 5. A
  // doubled request for any page would raise the count.
  EXPECT_EQ(service().requestCount("GET", "/feed"), static_cast<int>(expected.size() / 20 + 1));
  // At the end, loadMore asks for nothing.
  runTask(feed->loadMore());
  EXPECT_EQ(service().requestCount("GET", "/feed"), static_cast<int>(expected.size() / 20 + 1));
}

TEST_F(TopicsControllerTest, ANextPageAddsOnlyNewArticlesAndAFailedOneKeepsTheCursor) {
  auto feed = startFeed("mercati");
  const TopicFeedState first = feed->value().value();
  ASSERT_TRUE(first.nextCursor);

  refuseNext("GET", "/feed");
  // The failure does not reach the caller: an exception here would fail the test. Keeping the
  // cursor lets the next call ask for the same page again.
  runTask(feed->loadMore());
  EXPECT_EQ(ids(feed->value().value()), ids(first));
  EXPECT_EQ(feed->value().value().nextCursor, first.nextCursor);
  EXPECT_FALSE(feed->value().value().isLoadingMore);

  // Fetched before the prepared answer is set, since this request would otherwise use it up. The
  // second article of the topic is already on the first page, so the page built from it holds one
  // known and one new article.
  json repeated = service().call("GET", "/feed?limit=2&topic=mercati", nullptr, accessToken).json();
  json page = {{"items", {repeated["items"][1], {{"id", 999001}, {"title", "Nuovo"}}}},
               {"next_cursor", nullptr}};
  answerNextFeed(page);
  runTask(feed->loadMore());
  std::vector<std::int64_t> expected = ids(first);
  expected.push_back(999001);
  EXPECT_EQ(ids(feed->value().value()), expected);
  // A null cursor marks the end of the feed.
  EXPECT_FALSE(feed->value().value().nextCursor);
}

TEST_F(TopicsControllerTest, ARefreshFailureIsIgnoredWithArticlesListedAndShownWithout) {
  auto feed = startFeed("mercati");
  const std::vector<std::int64_t> listed = ids(feed->value().value());
  refuseNext("GET", "/feed");
  // With articles on screen a failed refresh leaves them in place, without an error state.
  runTask(feed->refresh());
  EXPECT_EQ(ids(feed->value().value()), listed);

  // A successful but empty answer does replace the list, which sets up the other case: with
  // nothing listed, the next failure has to become visible as an error.
  answerNextFeed({{"items", json::array()}});
  runTask(feed->refresh());
  ASSERT_TRUE(feed->value().hasData());
  EXPECT_TRUE(feed->value().value().items.empty());
  refuseNext("GET", "/feed");
  runTask(feed->refresh());
  EXPECT_TRUE(feed->value().hasError());
  // No fault is left, so the service answers for real and the error state gives way to the full
  // first page.
  runTask(feed->refresh());
  EXPECT_EQ(ids(feed->value().value()), listed);
}

}  // namespace
}  // namespace orvane
