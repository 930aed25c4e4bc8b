// The feed, single articles, clusters and the service's images, read over HTTP as the
// demo account.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content_fixture.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Newest first; equal times by the higher id first.
bool isNewestFirst(const std::vector<json>& items) {
  // Comparing neighbours is enough, since an order that holds for each pair in turn holds for the
  // whole list. Starting at 1 lets a list of zero or one article pass.
  for (std::size_t i = 1; i < items.size(); ++i) {
    const json& before = items[i - 1];
    const json& after = items[i];
    // The times are compared as JSON strings, which gives time order only because they share one
    // fixed-width UTC format with milliseconds.
    if (before["published_at"] < after["published_at"]) return false;
    if (before["published_at"] == after["published_at"] && before["id"] < after["id"]) return false;
  }
  return true;
}

// Compares the slug exactly and ignores the label; an article with an empty topic list gives
// false.
bool hasTopic(const json& article, const std::string& slug) {
  for (const auto& topic : article["topics"]) {
    if (topic["slug"] == slug) return true;
  }
  return false;
}

using FeedTest = ContentTest;

// One full reading serves as the reference, and the feed is then walked again with four page
// sizes. A repeat, gap or swap at a page border makes the id lists differ.
TEST_F(FeedTest, PagesFollowEachOtherWithoutRepeatsNewestFirst) {
  std::vector<json> whole = wholeFeed();
  // With at least 120 articles even the largest limit, 100, needs a second page, so each walk
  // crosses a border.
  ASSERT_GE(whole.size(), 120u);
  EXPECT_TRUE(isNewestFirst(whole));

  for (int limit : {1, 7, 20, 100}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    int pages = 0;
    std::vector<json> paged = allPages("/feed", "limit=" + std::to_string(limit), &pages);
    EXPECT_EQ(ids(paged), ids(whole));
    // Division rounded up: 120 articles at limit 7 make (120 + 6) / 7 = 18 pages. At limit 20 they
    // make exactly 6, so a full last page must not be followed by an empty one.
    EXPECT_EQ(pages, static_cast<int>((whole.size() + limit - 1) / limit));
  }
  EXPECT_EQ(get("/feed").json()["items"].size(), 20u);
}

// The first ten ids are taken before anything is marked; two pages of five, with an article saved
// and read between them, must still give those ten.
TEST_F(FeedTest, ACursorStaysValidWhenArticlesAreMarked) {
  std::vector<std::int64_t> firstTen = ids(wholeFeed());
  firstTen.resize(10);
  json first = get("/feed?limit=5").json();
  for (const char* action : {"/save", "/read"}) {
    // Index 4 is the last article of the first page, next to the border, where a cursor that
    // depended on the marks would repeat or skip something.
    std::int64_t marked = first["items"][4]["id"];
    ASSERT_EQ(send("POST", "/articles/" + std::to_string(marked) + action).status, 204);
  }

  json second = get("/feed?limit=5&cursor=" + first["next_cursor"].get<std::string>()).json();

  std::vector<json> both = first["items"];
  for (const auto& item : second["items"]) both.push_back(item);
  EXPECT_EQ(ids(both), firstTen);
}

// The expected list is filtered from the unfiltered feed by source title, so the order is checked
// along with the selection. An unknown category must give an empty list.
TEST_F(FeedTest, ACategoryKeepsTheArticlesOfItsSources) {
  std::vector<json> whole = wholeFeed();
  struct Case {
    const char* category;
    std::set<std::string> sources;
  };
  const Case cases[] = {
      {"Sport", {"Campo Sportivo"}},
      {"Tecnologia",
       {"Il Foglio Tecnico", "Open Maps Collective", "Workshop Weekly", "Hacker News"}},
      {"Attualità", {"Gazzetta del Lario"}},
      {"Nessuna categoria così", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    std::vector<json> expected;
    std::copy_if(whole.begin(), whole.end(), std::back_inserter(expected), [&](const json& item) {
      return c.sources.contains(item["source"]["title"].get<std::string>());
    });
    // The category is encoded because some names hold spaces and accented letters. A limit of 6
    // makes the filter work together with the cursor wherever a category has more articles than
    // that.
    std::vector<json> filtered = allPages("/feed", "limit=6&category=" + urlEncoded(c.category));
    EXPECT_EQ(ids(filtered), ids(expected));
  }
}

TEST_F(FeedTest, ATopicKeepsTheArticlesThatCarryIt) {
  std::vector<json> whole = wholeFeed();
  // The last slug belongs to no article, so its expected list is empty and the filter must return
  // nothing instead of ignoring the unknown value.
  for (const char* slug : {"astronomia", "calcio", "energia-solare", "argomento-che-non-esiste"}) {
    SCOPED_TRACE(slug);
    std::vector<json> expected;
    std::copy_if(whole.begin(), whole.end(), std::back_inserter(expected),
                 [&](const json& item) { return hasTopic(item, slug); });
    EXPECT_EQ(ids(allPages("/feed", std::string("limit=4&topic=") + slug)), ids(expected));
  }
}

TEST_F(FeedTest, EveryArticleHasTheKeysAndKindsOfTheArticleRecord) {
  const std::set<std::string> types = {"rss", "reddit", "mastodon", "youtube", "hn", "newsapi"};
  // The items are const, and the const operator[] of nlohmann::json needs the key to exist. Keys
  // that may be absent are therefore read below with value() or after contains().
  auto textOrNull = [](const json& value) { return value.is_string() || value.is_null(); };
  for (const json& item : wholeFeed()) {
    SCOPED_TRACE(item.dump());
    EXPECT_TRUE(item["id"].is_number_integer());
    EXPECT_TRUE(item["title"].is_string() && !item["title"].empty());
    EXPECT_TRUE(item["url"].get<std::string>().starts_with("https://"));
    EXPECT_TRUE(textOrNull(item["excerpt"]) && textOrNull(item["image_url"]) &&
                textOrNull(item["author"]));
    EXPECT_TRUE(isUtcTimeWithMilliseconds(item["published_at"].get<std::string>()));
    EXPECT_TRUE(item["source"]["id"].is_number_integer());
    EXPECT_TRUE(item["source"]["title"].is_string() && item["source"]["icon_url"].is_string());
    EXPECT_TRUE(types.contains(item["source"]["type"]));
    for (const char* flag : {"is_read", "is_saved", "has_content"}) {
      EXPECT_TRUE(item[flag].is_boolean()) << flag;
    }
    EXPECT_TRUE(item["lang"] == "it" || item["lang"] == "en");
    for (const auto& topic : item["topics"]) {
      EXPECT_TRUE(topic["slug"].is_string() && topic["label"].is_string());
    }
    EXPECT_TRUE(item.value("discussion_url", json("")).is_string());
    // An absent summary falls back to "-" and passes, while one that is present but empty fails.
    EXPECT_FALSE(item.value("ai_summary", std::string("-")).empty());
    if (item.contains("cluster")) {
      EXPECT_TRUE(item["cluster"]["id"].is_number_integer());
      EXPECT_GE(item["cluster"]["size"], 2);
    }
    if (item.contains("translation")) {
      // No chunk has been translated at this point, so an article that offers a translation shows
      // 0 done out of at least one.
      EXPECT_GT(item["translation"]["total_chunks"], 0);
      EXPECT_EQ(item["translation"]["done_chunks"], 0);
    }
    // Lists leave the full text and the deep dive to the single article.
    EXPECT_FALSE(item.contains("content") || item.contains("deep_dive"));
  }
}

TEST_F(FeedTest, OneArticleComesUnderItemWithItsText) {
  json listed = firstArticle([](const json& item) { return item["has_content"] == true; });
  HttpReply reply = get("/articles/" + std::to_string(listed["id"].get<std::int64_t>()));

  ASSERT_EQ(reply.status, 200) << reply.printable();
  json item = reply.json()["item"];
  EXPECT_TRUE(item["content"].get<std::string>().starts_with("<"));
  // With the text removed, the single article must equal its list form key for key, so any other
  // additional key fails the test.
  item.erase("content");
  EXPECT_EQ(item, listed);
}

// Malformed ids get the same 404 as unknown ones. "007" must not be read as article 7.
TEST_F(FeedTest, UnknownArticlesAndClustersAreNotFound) {
  for (const char* path : {"/articles/999999", "/articles/0", "/articles/-4", "/articles/abc",
                           "/articles/007", "/clusters/999999", "/clusters/x"}) {
    SCOPED_TRACE(path);
    HttpReply reply = get(path);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.errorCode(), "not_found");
    EXPECT_FALSE(reply.json()["error"]["message"].get<std::string>().empty());
  }
}

TEST_F(FeedTest, AClusterListsItsArticlesNewestFirst) {
  json member = firstArticle([](const json& item) { return item.contains("cluster"); });
  std::int64_t id = member["cluster"]["id"];

  HttpReply reply = get("/clusters/" + std::to_string(id));

  ASSERT_EQ(reply.status, 200) << reply.printable();
  json page = reply.json();
  EXPECT_EQ(page["id"], id);
  EXPECT_FALSE(page["title"].get<std::string>().empty());
  std::vector<json> items = page["items"];
  EXPECT_EQ(items.size(), member["cluster"]["size"].get<std::size_t>());
  EXPECT_TRUE(isNewestFirst(items));
  for (const json& item : items) EXPECT_EQ(item["cluster"]["id"], id);
  // Compares whole objects, so the article must look the same in the cluster as it does in the
  // feed.
  EXPECT_NE(std::find(items.begin(), items.end(), member), items.end());
}

TEST_F(FeedTest, AClusterKeepsOnlyTheArticlesOfTheUsersSources) {
  json member = firstArticle(
      [](const json& item) { return item.contains("cluster") && item["cluster"]["size"] >= 2; });
  const std::string path = "/clusters/" + std::to_string(member["cluster"]["id"].get<int>());
  std::vector<json> items = get(path).json()["items"];

  // Each source that goes takes its articles out of the cluster and out of its size.
  std::size_t left = items.size();
  // Holds the sources deleted so far; it both skips a source met again and checks that none of its
  // articles come back.
  std::set<std::int64_t> removed;
  for (const json& item : items) {
    std::int64_t source = item["source"]["id"];
    if (!removed.insert(source).second) continue;
    ASSERT_EQ(send("DELETE", "/sources/" + std::to_string(source)).status, 204);
    // Counts over the list read at the start. A cluster of three with two articles from one source
    // goes from 3 to 1 and then to 0, where the cluster itself must be gone.
    left -= std::count_if(items.begin(), items.end(),
                          [&](const json& each) { return each["source"]["id"] == source; });
    HttpReply reply = get(path);
    if (left == 0) {
      EXPECT_EQ(reply.status, 404);
      EXPECT_EQ(reply.errorCode(), "not_found");
      break;
    }
    std::vector<json> now = reply.json()["items"];
    ASSERT_EQ(now.size(), left);
    for (const json& each : now) {
      EXPECT_FALSE(removed.contains(each["source"]["id"]));
      // With one article left the cluster still answers, and that article gives the size as 1.
      EXPECT_EQ(each["cluster"]["size"], left);
    }
  }
}

TEST_F(FeedTest, BadPagingValuesAreRefused) {
  struct Case {
    std::string query;
    int status;
    const char* code;
  };
  // A limit outside 1 to 100, or not a whole number, is a validation error, while a bad cursor has
  // its own code and status 400. "k:1:2" is the readable form of a cursor, sent without its
  // base64url encoding.
  const Case cases[] = {
      {"limit=0", 422, "validation_error"},
      {"limit=101", 422, "validation_error"},
      {"limit=abc", 422, "validation_error"},
      {"limit=2.5", 422, "validation_error"},
      {"cursor=nonsense", 400, "invalid_cursor"},
      {"cursor=" + urlEncoded("k:1:2"), 400, "invalid_cursor"},
      // Base64url of "k:-0:5" and "k:01:2": the numbers read, but the service never writes them so.
      {"cursor=azotMDo1", 400, "invalid_cursor"},
      {"cursor=azowMToy", 400, "invalid_cursor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    HttpReply reply = get("/feed?" + c.query);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.errorCode(), c.code) << reply.printable();
  }
  // A cursor of the search (by relevance) is not a cursor of the feed.
  json search = get("/search?q=il&limit=1").json();
  // Needs a second hit for "il", since a search that ends on its first page would have no cursor
  // to misuse.
  ASSERT_TRUE(search["next_cursor"].is_string());
  EXPECT_EQ(get("/feed?cursor=" + search["next_cursor"].get<std::string>()).status, 400);
  EXPECT_EQ(get("/search?q=il&cursor=bzotMA").errorCode(), "invalid_cursor");  // "o:-0"
}

TEST_F(FeedTest, TheServiceServesTheImagesItNames) {
  json article = firstArticle([](const json& item) { return item["image_url"].is_string(); });
  for (const std::string& url : {article["image_url"].get<std::string>(),
                                 article["source"]["icon_url"].get<std::string>()}) {
    SCOPED_TRACE(url);
    ASSERT_TRUE(url.starts_with(service.origin() + "/media/"));
    HttpReply reply = httpRequest("GET", url);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("content-type"), "image/png");
    // These eight bytes are the PNG signature, so the body is checked as well as the declared
    // type.
    EXPECT_TRUE(reply.body.starts_with("\x89PNG\r\n\x1a\n"));
  }
  // An absent file, a path that climbs out of the media directory, a capital letter, another
  // extension and an empty name must all end in 404.
  for (const char* path : {"/media/nessuna.png", "/media/../service.sqlite", "/media/Icon.png",
                           "/media/icon-hacker-news.svg", "/media/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(httpRequest("GET", service.origin() + path).status, 404);
  }
}

TEST_F(FeedTest, ContentNeedsTheAccessToken) {
  // An article with a translation makes the translation paths point at something real, so the 401
  // can't be confused with a missing article.
  json article = firstArticle([](const json& item) { return item.contains("translation"); });
  std::string id = std::to_string(article["id"].get<std::int64_t>());
  const std::pair<const char*, std::string> requests[] = {
      {"GET", "/feed"},
      {"GET", "/saved"},
      {"GET", "/search?q=lago"},
      {"GET", "/articles/" + id},
      {"POST", "/articles/" + id + "/read"},
      {"POST", "/articles/" + id + "/save"},
      {"DELETE", "/articles/" + id + "/save"},
      {"GET", "/clusters/1"},
      {"GET", "/topics"},
      {"PUT", "/topics/clima/follow"},
      {"DELETE", "/topics/clima/follow"},
      {"GET", "/articles/" + id + "/translation"},
      {"POST", "/articles/" + id + "/translation/0"},
      {"POST", "/articles/" + id + "/deep-dive"},
  };
  for (const auto& [method, path] : requests) {
    SCOPED_TRACE(std::string(method) + " " + path);
    // Calls the service directly without a token, unlike get and send, which act as the demo
    // account.
    HttpReply reply = service.call(method, path);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.errorCode(), "unauthorized");
  }
}

}  // namespace
}  // namespace orvane::testing
