// Topics, topic counts and the overview with its derived operations.
#include "core/models/topic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/models/json_read.h"

namespace orvane {
namespace {

using nlohmann::json;

// A missing label is read as an empty text, not as an error, and the slug is not copied into it.
TEST(TopicTest, ReadsAndWritesBothKeys) {
  EXPECT_EQ(Topic::fromJson(json::parse(R"({"slug": "ai"})")), (Topic{"ai", ""}));
  const Topic topic{"ai", "Intelligenza artificiale"};
  EXPECT_EQ(topic.toJson().dump(), R"({"slug":"ai","label":"Intelligenza artificiale"})");
  EXPECT_EQ(Topic::fromJson(topic.toJson()), topic);
}

// An empty label and a missing one are treated alike, and with no slug either the result is simply
// empty.
TEST(TopicCountTest, ShowsTheSlugWhenTheLabelIsEmpty) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"slug": "ai"})", "ai"},
      {R"({"slug": "ai", "label": ""})", "ai"},
      {R"({"slug": "ai", "label": "AI"})", "AI"},
      {R"({})", ""},
  };
  for (const auto& [text, label] : cases) {
    EXPECT_EQ(TopicCount::fromJson(json::parse(text)).displayLabel(), label) << text;
  }
}

// The label is written as the empty text it was read as: falling back to the slug belongs to
// `displayLabel` and never reaches the JSON. The count loses its fraction, 4.8 giving 4.
TEST(TopicCountTest, WritesTheThreeKeysInOrder) {
  const TopicCount count = TopicCount::fromJson(json::parse(R"({"count": 4.8, "slug": "eu"})"));
  EXPECT_EQ(count.toJson().dump(), R"({"slug":"eu","label":"","count":4})");
}

// Shared by the tests below, and its repeats are deliberate inputs for the lookups: "ai" twice
// among the followed, "space" twice among the trending, "eu" in both lists with a label only in
// the second, and "moda" with none. Changing an entry changes the expected rows of the lookup
// table.
const TopicsOverview kOverview{
    {{"ai", "Intelligenza artificiale", 5}, {"eu", "", 2}, {"ai", "Seconda", 1}},
    {{"eu", "Europa", 9}, {"space", "Spazio", 3}, {"space", "Altro", 1}, {"moda", "", 1}}};

TEST(TopicsOverviewTest, ReadsListsAndSkipsWhatIsNotAnObject) {
  // The text "eu" and the number 3 are skipped as items, and a null list is read as empty; a list
  // that is a text fails the whole overview.
  const TopicsOverview overview = TopicsOverview::fromJson(
      json::parse(R"({"followed": [{"slug": "ai", "count": 5}, "eu", 3], "trending": null})"));
  EXPECT_EQ(overview, (TopicsOverview{{{"ai", "", 5}}, {}}));
  EXPECT_THROW(TopicsOverview::fromJson(json::parse(R"({"followed": "ai"})")), FormatError);
  EXPECT_EQ(TopicsOverview::fromJson(kOverview.toJson()), kOverview);
}

TEST(TopicsOverviewTest, WritesBothKeys) {
  EXPECT_EQ(TopicsOverview{}.toJson().dump(), R"({"followed":[],"trending":[]})");
  // The extra parentheses are needed because the preprocessor would take the commas between the
  // braces as separating macro arguments.
  EXPECT_EQ((TopicsOverview{{}, {{"eu", "Europa", 9}}}.toJson().dump()),
            R"({"followed":[],"trending":[{"slug":"eu","label":"Europa","count":9}]})");
}

TEST(TopicsOverviewTest, FindsFollowedTopicsAndLabelsBySlug) {
  struct Case {
    const char* slug;
    bool followed;
    std::optional<TopicCount> topic;
    std::optional<std::string> label;
  };
  // The first match wins, and followed topics are searched before trending ones. So "eu" is
  // labelled by its own slug, from the followed entry with the empty label, and not "Europa".
  // Slugs are compared with their case, so "AI" finds nothing.
  const Case cases[] = {
      {"ai", true, TopicCount{"ai", "Intelligenza artificiale", 5}, "Intelligenza artificiale"},
      {"eu", true, TopicCount{"eu", "", 2}, "eu"},
      {"space", false, std::nullopt, "Spazio"},
      {"moda", false, std::nullopt, "moda"},
      {"AI", false, std::nullopt, std::nullopt},
      {"", false, std::nullopt, std::nullopt},
  };
  for (const auto& [slug, followed, topic, label] : cases) {
    EXPECT_EQ(kOverview.isFollowed(slug), followed) << slug;
    EXPECT_EQ(kOverview.followedTopic(slug), topic) << slug;
    EXPECT_EQ(kOverview.labelFor(slug), label) << slug;
  }
}

TEST(TopicsOverviewTest, IsEmptyOnlyWithoutAnyTopic) {
  EXPECT_TRUE(TopicsOverview{}.isEmpty());
  EXPECT_FALSE((TopicsOverview{{{"ai", "", 1}}, {}}.isEmpty()));
  EXPECT_FALSE((TopicsOverview{{}, {{"ai", "", 1}}}.isEmpty()));
}

TEST(TopicsOverviewTest, CopyWithReplacesOnlyTheGivenLists) {
  const std::vector<TopicCount> other{{"moda", "Moda", 1}};
  EXPECT_EQ(kOverview.copyWith({.followed = other}), (TopicsOverview{other, kOverview.trending}));
  // An empty list that is given replaces the old one; only a list left out is kept. That
  // difference is what lets a caller clear a list.
  EXPECT_EQ(kOverview.copyWith({.followed = other, .trending = std::vector<TopicCount>{}}),
            (TopicsOverview{other, {}}));
  EXPECT_EQ(kOverview.copyWith({.trending = other}), (TopicsOverview{kOverview.followed, other}));
  EXPECT_EQ(kOverview.copyWith({}), kOverview);
}

}  // namespace
}  // namespace orvane
