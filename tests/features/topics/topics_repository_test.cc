// The topics repository's requests, against a recorder of request lines.
#include "features/topics/topics_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/content_repository_test.h"

namespace orvane {
namespace {

using testing::runTask;

class TopicsRepositoryTest : public testing::ContentRepositoryTest {};

TEST_F(TopicsRepositoryTest, FollowingUsesItsMethodsAndTheEscapedSlug) {
  TopicsRepository recorded{recordedApi};
  runTask(recorded.follow("a/b c"));
  runTask(recorded.unfollow("a/b c"));
  EXPECT_EQ(recorder.lines(),
            (std::vector<std::string>{"PUT /api/v1/topics/a%2Fb%20c/follow HTTP/1.1",
                                      "DELETE /api/v1/topics/a%2Fb%20c/follow HTTP/1.1"}));
}

}  // namespace
}  // namespace orvane
