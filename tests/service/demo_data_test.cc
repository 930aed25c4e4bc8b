// The demo data set as a client sees it: its size, its variety, and what the demo
// account starts with.
#include <gtest/gtest.h>

#include <map>

#include "content_fixture.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

using DemoDataTest = ContentTest;

TEST_F(DemoDataTest, ManyArticlesFromEveryKindOfSourceInTwoLanguages) {
  std::vector<json> feed = wholeFeed();
  std::map<std::string, std::set<std::string>> sourcesByType;
  std::map<std::string, int> languages;
  int withText = 0;
  int withImage = 0;
  int withDiscussion = 0;
  int translatable = 0;
  std::map<std::int64_t, int> clusterSizes;
  for (const json& item : feed) {
    sourcesByType[item["source"]["type"]].insert(item["source"]["title"]);
    ++languages[item["lang"]];
    withText += item["has_content"] == true;
    withImage += item["image_url"].is_string();
    withDiscussion += item.contains("discussion_url");
    translatable += item.contains("translation");
    if (item.contains("cluster")) clusterSizes[item["cluster"]["id"]] = item["cluster"]["size"];
  }
  EXPECT_GE(feed.size(), 120u);
  std::size_t sources = 0;
  for (const char* type : {"rss", "reddit", "mastodon", "youtube", "hn", "newsapi"}) {
    EXPECT_FALSE(sourcesByType[type].empty()) << type;
    sources += sourcesByType[type].size();
  }
  EXPECT_GE(sources, 12u);
  EXPECT_GE(languages["it"], 40);
  EXPECT_GE(languages["en"], 20);
  EXPECT_GT(withText * 2, static_cast<int>(feed.size()));
  EXPECT_GT(withImage * 2, static_cast<int>(feed.size()));
  EXPECT_GE(withDiscussion, 5);
  EXPECT_GE(translatable, 3);
  EXPECT_GE(clusterSizes.size(), 5u);
  for (const auto& [id, size] : clusterSizes) {
    EXPECT_GE(size, 2) << id;
    EXPECT_LE(size, 5) << id;
  }
}

TEST_F(DemoDataTest, FullTextsUseTheWholeRangeOfMarkup) {
  std::map<std::string, int> uses;
  const char* markup[] = {"<h2>", "<ul>", "<ol>", "<blockquote>", "<a href=", "<img src="};
  for (const json& item : wholeFeed()) {
    if (item["has_content"] != true) continue;
    std::string content = get("/articles/" + std::to_string(item["id"].get<std::int64_t>()))
                              .json()["item"]["content"];
    for (const char* tag : markup) uses[tag] += content.find(tag) != std::string::npos;
    // The article's own images are served by the service itself.
    for (std::size_t at = content.find("src='"); at != std::string::npos;
         at = content.find("src='", at + 1)) {
      std::string url = content.substr(at + 5, content.find('\'', at + 5) - at - 5);
      EXPECT_EQ(httpRequest("GET", url).status, 200) << url;
    }
  }
  for (const char* tag : markup) EXPECT_GE(uses[tag], 3) << tag;
}

TEST_F(DemoDataTest, TheDemoAccountStartsWithSavedReadAndFollowed) {
  EXPECT_FALSE(allPages("/saved", "").empty());
  int read = 0;
  for (const json& item : wholeFeed()) read += item["is_read"] == true;
  EXPECT_GT(read, 0);
  EXPECT_FALSE(get("/topics").json()["followed"].empty());
}

}  // namespace
}  // namespace orvane::testing
