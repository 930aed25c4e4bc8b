// The demo data set as a client sees it: its size, its variety, the images and icons it
// serves, its categories, the larger data set the seed makes on request, and what the
// demo account starts with.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>

#include "content_fixture.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

using namespace std::chrono_literals;

using DemoDataTest = ContentTest;

// Width and height in pixels as the PNG header states them. pngSize fills both or returns no value
// at all, so the zero defaults never reach a test.
struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size from a PNG's header, or none when the bytes do not start like a PNG.
std::optional<PngSize> pngSize(const std::string& bytes) {
  // Eight bytes with no NUL among them, so the view's length, counted up to the terminator, covers
  // the whole signature.
  constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
  // 24 bytes hold the 8-byte signature, a 4-byte chunk length, the name IHDR at 12 and the two
  // numbers at 16 and 20. The length is tested first, so neither substr nor the reads below can
  // run past the end.
  if (bytes.size() < 24 || !bytes.starts_with(signature) || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  // Reads four bytes with the highest first: 00 00 02 80 gives 2 * 256 + 128 = 640. Without the
  // cast to unsigned char, a byte from 80 up could be sign-extended where char is signed and set
  // all the bits above it.
  auto number = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return PngSize{number(16), number(20)};
}

TEST_F(DemoDataTest, ManyArticlesFromEveryKindOfSourceInTwoLanguages) {
  std::vector<json> feed = wholeFeed();
  // Titles are kept in sets, so a source counts once however many of its articles are in the feed.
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
    // The true or false result adds 1 or 0. The item is const, and nlohmann's [] must not be used
    // on a const object for a key that is absent, so optional keys are tested with contains.
    withText += item["has_content"] == true;
    withImage += item["image_url"].is_string();
    withDiscussion += item.contains("discussion_url");
    translatable += item.contains("translation");
    // Articles of one cluster write to the same id, so the map ends with one entry for each
    // cluster.
    if (item.contains("cluster")) clusterSizes[item["cluster"]["id"]] = item["cluster"]["size"];
  }
  EXPECT_GE(feed.size(), 120u);
  std::size_t sources = 0;
  for (const char* type : {"rss", "reddit", "mastodon", "youtube", "hn", "newsapi"}) {
    // A type the feed lacks gets an empty set from [] here, so the check fails with the type's
    // name.
    EXPECT_FALSE(sourcesByType[type].empty()) << type;
    sources += sourcesByType[type].size();
  }
  EXPECT_GE(sources, 12u);
  EXPECT_GE(languages["it"], 40);
  EXPECT_GE(languages["en"], 20);
  // More than half, without a division that would round: of 121 articles 61 pass, as 122 > 121,
  // and 60 do not.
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
    // The body is fetched from the article's own address, one request for each item that says it
    // has one.
    std::string content = get("/articles/" + std::to_string(item["id"].get<std::int64_t>()))
                              .json()["item"]["content"];
    // Adds at most one per article and tag, so the minimum of 3 below means three different
    // articles.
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

// Lead images are wide, source icons square; both are drawn by the service and served
// under its own address as the type they declare.
TEST_F(DemoDataTest, EveryLeadImageAndSourceIconIsServedAsThePngItDeclares) {
  // Articles share sources and may share images; the sets make each address be requested once.
  std::set<std::string> covers;
  std::set<std::string> icons;
  for (const json& item : wholeFeed()) {
    if (item["image_url"].is_string()) covers.insert(item["image_url"].get<std::string>());
    // Stops the test here, since the get below would throw on a null icon.
    ASSERT_TRUE(item["source"]["icon_url"].is_string()) << item["source"].dump();
    icons.insert(item["source"]["icon_url"].get<std::string>());
  }
  EXPECT_GE(icons.size(), 12u);
  // The sets are visited by pointer so that the comparison with &icons below can tell which shape
  // to expect.
  for (const auto* urls : {&covers, &icons}) {
    for (const std::string& url : *urls) {
      SCOPED_TRACE(url);
      EXPECT_TRUE(url.starts_with(service.origin() + "/media/")) << url;
      HttpReply reply = httpRequest("GET", url);
      ASSERT_EQ(reply.status, 200);
      EXPECT_EQ(reply.header("content-type"), "image/png");
      std::optional<PngSize> size = pngSize(reply.body);
      ASSERT_TRUE(size.has_value());
      if (urls == &icons) {
        EXPECT_EQ(size->width, size->height);
      } else {
        EXPECT_GT(size->width, size->height);
      }
    }
  }
}

TEST_F(DemoDataTest, TheCategoriesOfTheSourcesShareTheFeedOut) {
  const char* categories[] = {"Ambiente", "Attualità", "Cultura", "Economia",   "Meteo",
                              "Mondo",    "Scienza",   "Sport",   "Tecnologia", "Viaggi"};
  // A multiset, because an article filed under two categories must show: with a feed of 1 and 2,
  // and 2 filed twice, 1 2 2 differs from 1 2. An article in none of the categories is missed the
  // same way.
  std::multiset<std::int64_t> filed;
  for (const char* category : categories) {
    SCOPED_TRACE(category);
    std::vector<json> items = allPages("/feed", "limit=50&category=" + urlEncoded(category));
    EXPECT_FALSE(items.empty());
    for (const json& item : items) filed.insert(item["id"].get<std::int64_t>());
  }
  std::vector<std::int64_t> whole = ids(wholeFeed());
  EXPECT_EQ(filed, std::multiset<std::int64_t>(whole.begin(), whole.end()));
}

// The larger data set for the benchmarks keeps the written one inside it and pages
// to its end like the demo; it cannot be smaller than the written one.
TEST_F(DemoDataTest, TheSeedGrowsTheDataSetToTheArticlesAskedFor) {
  // A second service with its own data; the fixture's service keeps the default set, which is
  // compared with this one at the end.
  LocalService::Options options;
  options.seedArguments = {"--articles", "2000"};
  LocalService large(options);
  int pages = 0;
  std::vector<json> items =
      allPagesFrom(large, large.signInDemo()["access_token"], "/feed", "limit=100", &pages);
  std::set<std::int64_t> seen;
  std::set<std::string> urls;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The second member is false when the id was already there, so an article repeated on two
    // pages is reported.
    EXPECT_TRUE(seen.insert(items[i]["id"].get<std::int64_t>()).second) << items[i]["id"];
    urls.insert(items[i]["url"].get<std::string>());
    if (i > 0) {
      // Newest first, with equal times allowed. Pages are joined in order, so this also covers the
      // step from one page to the next.
      EXPECT_LE(items[i]["published_at"], items[i - 1]["published_at"]);
    }
  }
  EXPECT_EQ(items.size(), 2000u);
  EXPECT_EQ(seen.size(), 2000u);
  // 2000 articles at 100 a page fill exactly 20 pages, with no part-filled page at the end.
  EXPECT_EQ(pages, 20);
  // Matched by url and not by id, so the check does not depend on both databases numbering
  // articles alike.
  for (const json& item : wholeFeed()) EXPECT_TRUE(urls.contains(item["url"])) << item["url"];

  // Declared before the process, so it is destroyed after it and the folder outlives the seed run
  // that writes there.
  TempDir folder;
  ChildProcess tooFew({ORVANE_BINARY_DIR "/service/orvane-service", "seed", "--db",
                       (folder / "db.sqlite").string(), "--articles", "50"},
                      {}, folder.path());
  EXPECT_EQ(tooFew.waitForExit(60s), 1);
  EXPECT_NE(tooFew.standardError().find("articoli"), std::string::npos) << tooFew.standardError();
}

TEST_F(DemoDataTest, TheDemoAccountStartsWithSavedReadAndFollowed) {
  EXPECT_FALSE(allPages("/saved", "").empty());
  int read = 0;
  // Read articles stay in the feed and are only marked, so they can be counted from it.
  for (const json& item : wholeFeed()) read += item["is_read"] == true;
  EXPECT_GT(read, 0);
  EXPECT_FALSE(get("/topics").json()["followed"].empty());
}

}  // namespace
}  // namespace orvane::testing
