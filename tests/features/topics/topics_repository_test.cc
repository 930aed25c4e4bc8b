// The topics repository's requests, against a recorder of request lines.
#include "features/topics/topics_repository.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/content_repository_test.h"

namespace orvane {
namespace {

using testing::runTask;

class TopicsRepositoryTest : public testing::ContentRepositoryTest {};

// A slash left unescaped would split the slug into two path segments and address another resource,
// so it must arrive as %2F, and the space as %20.
TEST_F(TopicsRepositoryTest, FollowingUsesItsMethodsAndTheEscapedSlug) {
  TopicsRepository recorded{recordedApi};
  runTask(recorded.follow("a/b c"));
  runTask(recorded.unfollow("a/b c"));
  EXPECT_EQ(recorder.lines(),
            (std::vector<std::string>{"PUT /api/v1/topics/a%2Fb%20c/follow HTTP/1.1",
                                      "DELETE /api/v1/topics/a%2Fb%20c/follow HTTP/1.1"}));
}

TEST_F(TopicsRepositoryTest, EachListIsCutAtTheCapAndSaysHowManyItLeftOut) {
  const std::size_t cap = TopicsRepository::kMaxListedTopics;
  // Seven topics more than the cap, numbered from t0. With a cap of 200 they run to t206: t0 to
  // t199 are kept, and t200 to t206 make up the 7 left out.
  nlohmann::json followed = nlohmann::json::array();
  for (std::size_t i = 0; i < cap + 7; ++i)
    followed.push_back({{"slug", "t" + std::to_string(i)}, {"label", "T"}});
  // A list below the cap stays whole and reports 0 left out, so each list is counted on its own.
  const nlohmann::json trending = {{{"slug", "solo"}, {"count", 3}}};
  answer("/api/v1/topics", 200, "application/json",
         nlohmann::json{{"followed", followed}, {"trending", trending}}.dump());
  TopicsRepository repository{api};
  const TopicsListing listed = runTask(repository.fetchTopics());
  EXPECT_EQ(listed.overview.followed.size(), cap);
  // The last slug shows that the cut keeps the front of the list in the service's order.
  EXPECT_EQ(listed.overview.followed.back().slug, "t" + std::to_string(cap - 1));
  EXPECT_EQ(listed.omittedFollowed, 7u);
  EXPECT_EQ(listed.overview.trending.size(), 1u);
  EXPECT_EQ(listed.omittedTrending, 0u);
}

}  // namespace
}  // namespace orvane
