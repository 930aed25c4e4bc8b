// The topics overview and following topics, per user.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "content_fixture.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

std::vector<std::string> slugs(const json& topics) {
  std::vector<std::string> result;
  for (const auto& topic : topics) result.push_back(topic["slug"]);
  return result;
}

bool contains(const std::vector<std::string>& list, const std::string& slug) {
  return std::find(list.begin(), list.end(), slug) != list.end();
}

class TopicsTest : public ContentTest {
 protected:
  // A status other than 200 is recorded without ending the test, so the body is still parsed and
  // returned.
  json overview(const std::string& accessToken) {
    HttpReply reply = getAs(accessToken, "/topics");
    EXPECT_EQ(reply.status, 200) << reply.printable();
    return reply.json();
  }
  // `slug` goes into the path as given, so a caller can pass one that is already percent-encoded.
  int follow(const std::string& method, const std::string& slug) {
    return send(method, "/topics/" + slug + "/follow").status;
  }
};

TEST_F(TopicsTest, TheOverviewHasFollowedAndTrendingTopicsWithCounts) {
  json topics = overview(token);

  EXPECT_EQ(slugs(topics["followed"]),
            (std::vector<std::string>{"astronomia", "energia-solare", "open-source"}));
  ASSERT_FALSE(topics["trending"].empty());
  // Starts at the largest value so that the first topic passes whatever its count. Counts 5, 5, 3
  // pass; 3, 5 fails at the second topic.
  std::int64_t previous = std::numeric_limits<std::int64_t>::max();
  for (const json& topic : topics["trending"]) {
    SCOPED_TRACE(topic.dump());
    EXPECT_FALSE(topic["label"].get<std::string>().empty());
    EXPECT_GE(topic["count"], 2);
    EXPECT_LE(topic["count"], previous);  // most frequent first
    previous = topic["count"];
    EXPECT_FALSE(contains(slugs(topics["followed"]), topic["slug"]));
  }
  // Only the type is checked here: the minimum of 2 holds for trending topics, not for followed
  // ones.
  for (const json& topic : topics["followed"]) EXPECT_TRUE(topic["count"].is_number_integer());
}

TEST_F(TopicsTest, FollowingMovesATopicFromTrendingToFollowedForThatUserOnly) {
  std::string otherToken = service.registerAccount("altra@orvane.local")["access_token"];
  std::string slug = overview(token)["trending"][0]["slug"];

  struct Step {
    const char* method;
    bool followed;
  };
  // Each method is sent twice: the repeat must answer 204 too and leave the lists as they were.
  for (const Step& step :
       {Step{"PUT", true}, Step{"PUT", true}, Step{"DELETE", false}, Step{"DELETE", false}}) {
    SCOPED_TRACE(std::string(step.method) + " " + slug);
    ASSERT_EQ(follow(step.method, slug), 204);
    json mine = overview(token);
    std::vector<std::string> followed = slugs(mine["followed"]);
    // Counting, rather than contains(), also catches a topic listed twice after the second PUT.
    EXPECT_EQ(std::count(followed.begin(), followed.end(), slug), step.followed ? 1 : 0);
    // Passes when exactly one side is true: after PUT the slug must be gone from trending, after
    // DELETE it must be back.
    EXPECT_NE(contains(slugs(mine["trending"]), slug), step.followed);
    EXPECT_TRUE(slugs(overview(otherToken)["followed"]).empty());
  }
}

TEST_F(TopicsTest, FollowedTopicsAreSortedByLabel) {
  for (const char* slug : {"clima", "turismo", "calcio"}) ASSERT_EQ(follow("PUT", slug), 204);
  std::vector<std::string> labels;
  json topics = overview(token);
  for (const json& topic : topics["followed"]) labels.push_back(topic["label"]);
  EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
}

TEST_F(TopicsTest, ASlugIsOnePercentEncodedPathSegment) {
  ASSERT_EQ(follow("PUT", "energia%2Dsolare"), 204);  // "%2D" is "-"
  ASSERT_EQ(follow("DELETE", "energia%2Dsolare"), 204);
  // The first test shows this topic among those followed at the start, so its absence proves that
  // the encoded DELETE reached it.
  EXPECT_FALSE(contains(slugs(overview(token)["followed"]), "energia-solare"));
}

TEST_F(TopicsTest, UnknownTopicsAreNotFound) {
  for (const char* method : {"PUT", "DELETE"}) {
    // "clima" itself can be followed, so these check that a slug is matched exactly, without
    // folding case or trimming the decoded space.
    for (const char* slug : {"non-esiste", "Clima", "clima%20"}) {
      SCOPED_TRACE(std::string(method) + " " + slug);
      HttpReply reply = send(method, std::string("/topics/") + slug + "/follow");
      EXPECT_EQ(reply.status, 404);
      EXPECT_EQ(reply.errorCode(), "not_found");
    }
  }
}

}  // namespace
}  // namespace orvane::testing
