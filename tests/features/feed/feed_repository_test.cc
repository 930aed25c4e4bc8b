// The feed repository's requests and answer rules, against an HTTP server in the test.
#include "features/feed/feed_repository.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/content_requests.h"
#include "support/content_repository_test.h"

namespace orvane {
namespace {

using testing::runTask;

// Checks both directions of FeedRepository: the address built from a FeedQuery and the FeedPage
// read from the answer. Each test first sets the answer for the feed path with `answer`, then
// calls fetchFeed.
class FeedRepositoryTest : public testing::ContentRepositoryTest {
 protected:
  FeedRepository repository{api};
};

TEST_F(FeedRepositoryTest, SendsQueryParametersInTheirOrder) {
  answer("/api/v1/feed", 200, "application/json", "{}");
  // The fields are the cursor, the category and the topic, in that order. An empty string is left
  // out of the address just like an unset value, so the second case sends the same as the first.
  const std::pair<FeedQuery, const char*> cases[] = {
      {{}, "/api/v1/feed?limit=20"},
      {{"", "", ""}, "/api/v1/feed?limit=20"},
      {{"c1", "tech", std::nullopt}, "/api/v1/feed?limit=20&cursor=c1&category=tech"},
      {{"c2", std::nullopt, "ai"}, "/api/v1/feed?limit=20&cursor=c2&topic=ai"},
  };
  for (const auto& [query, target] : cases) {
    EXPECT_EQ(sentTarget(repository.fetchFeed(query)), target);
  }
}

TEST_F(FeedRepositoryTest, AnEmptyAnswerIsAnEmptyLastPage) {
  answer("/api/v1/feed", 200, "application/json", "");
  FeedPage empty = runTask(repository.fetchFeed());
  EXPECT_TRUE(empty.items.empty());
  EXPECT_FALSE(empty.nextCursor.has_value());
}

TEST_F(FeedRepositoryTest, APageReadsAtMostItsCapOfArticles) {
  nlohmann::json items = nlohmann::json::array();
  for (std::size_t i = 0; i < kMaxPageItems + 5; ++i) items.push_back({{"id", i + 1}});
  answer("/api/v1/feed", 200, "application/json",
         nlohmann::json{{"items", items}, {"next_cursor", "c"}}.dump());
  FeedPage page = runTask(repository.fetchFeed());
  // The five articles over the cap are left out without an error, and the cursor is still handed
  // on.
  EXPECT_EQ(page.items.size(), kMaxPageItems);
  EXPECT_EQ(page.nextCursor, "c");
}

}  // namespace
}  // namespace orvane
