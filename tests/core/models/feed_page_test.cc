// Pages of articles: the feed page with its cursor and the cluster page.
#include "core/models/feed_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/json_read.h"
#include "support/article_ids.h"

namespace orvane {
namespace {

using testing::idsOf;

using nlohmann::json;

TEST(FeedPageTest, ReadsTheObjectsOfTheItemsListInOrder) {
  // Both kinds of page are read from the same texts, so they must treat the list alike: objects
  // keep their order, other entries are skipped, and a null or missing list is empty.
  const std::pair<const char*, std::vector<std::int64_t>> cases[] = {
      {R"({"items": [{"id": 3}, {"id": 1}, {"id": 2}]})", {3, 1, 2}},
      {R"({"items": [{"id": 3}, "x", 4, null, [], {"id": 1}]})", {3, 1}},
      {R"({"items": []})", {}},
      {R"({"items": null})", {}},
      {R"({})", {}},
  };
  for (const auto& [text, ids] : cases) {
    EXPECT_EQ(idsOf(FeedPage::fromJson(json::parse(text)).items), ids) << text;
    EXPECT_EQ(idsOf(ClusterPage::fromJson(json::parse(text)).items), ids) << text;
  }
}

TEST(FeedPageTest, OnlyANonEmptyStringCursorLeadsToANextPage) {
  // A cursor of one space is passed on untouched. Unlike the optional texts of an article, a
  // cursor of the wrong kind, such as the number 2, is no error and simply means there is no next
  // page.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {R"({"next_cursor": "c2"})", "c2"},
      {R"({"next_cursor": " "})", " "},
      {R"({"next_cursor": ""})", {}},
      {R"({"next_cursor": 2})", {}},
      {R"({"next_cursor": null})", {}},
      {R"({"next_cursor": ["c2"]})", {}},
      {R"({})", {}},
  };
  for (const auto& [text, cursor] : cases) {
    EXPECT_EQ(FeedPage::fromJson(json::parse(text)).nextCursor, cursor) << text;
  }
}

TEST(ClusterPageTest, ReadsTheTitleAndChecksTheId) {
  const ClusterPage page = ClusterPage::fromJson(
      json::parse(R"({"id": 9, "title": "La storia", "items": [{"id": 1}]})"));
  EXPECT_EQ(page.title, "La storia");
  EXPECT_EQ(idsOf(page.items), std::vector<std::int64_t>{1});
  // A fractional id is accepted because integers are truncated, and null stands for the default.
  for (const char* text : {R"({"id": null})", R"({"id": 9.5})", R"({"title": null})"}) {
    EXPECT_NO_THROW(ClusterPage::fromJson(json::parse(text))) << text;
  }
  // Here a wrong kind does raise an error, in the title as well as in the id.
  for (const char* text :
       {R"({"id": "9"})", R"({"id": true})", R"({"id": {}})", R"({"title": 5})"}) {
    EXPECT_THROW(ClusterPage::fromJson(json::parse(text)), FormatError) << text;
  }
}

}  // namespace
}  // namespace orvane
