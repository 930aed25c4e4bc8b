// Full-text search over the user's articles.
#include <gtest/gtest.h>

#include <glib.h>

#include "content_fixture.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Runs queries against the search endpoint and checks the hits against the user's own feed. The
// search helper joins the pages of a query into one list, so most tests see a complete ranking,
// while the paging tests call get directly to inspect one page with its total and cursor. Titles
// are compared in folded form: decomposed, lowercased and stripped of combining marks, so
// "Qualità" and "qualita" become equal. Titles must be valid UTF-8, because the GLib normaliser
// returns null for anything else.
std::string folded(const std::string& text) {
  gchar* normalised = g_utf8_normalize(text.c_str(), -1, G_NORMALIZE_NFD);
  gchar* lower = g_utf8_strdown(normalised, -1);
  std::string result;
  // Decomposition has to come first: a composed "à" is a letter and would be kept whole, whereas
  // after NFD it is "a" followed by a combining grave accent, and only the accent is dropped.
  for (const char* p = lower; *p != '\0'; p = g_utf8_next_char(p)) {
    if (!g_unichar_ismark(g_utf8_get_char(p))) result.append(p, g_utf8_next_char(p) - p);
  }
  g_free(lower);
  g_free(normalised);
  return result;
}

class SearchTest : public ContentTest {
 protected:
  // The limit sets the page size, not the number of hits returned. Encoding keeps spaces, quotes
  // and ampersands inside the q parameter.
  std::vector<json> search(const std::string& text, int limit = 100) {
    return allPages("/search", "q=" + urlEncoded(text) + "&limit=" + std::to_string(limit));
  }
};

TEST_F(SearchTest, FindsTheArticlesWhoseTitleHoldsTheWords) {
  std::vector<json> feed = wholeFeed();
  struct Case {
    const char* query;
    const char* titleHolds;  // accents and case aside
  };
  const Case cases[] = {
      {"cometa", "cometa"},
      {"Qualita", "qualità"},                            // without the accent
      {"BATTERIE", "batterie"},                          // case
      {"batter", "batterie"},                            // the start of a word
      {"«qualità» \"dell'aria\"", "qualità dell'aria"},  // quotes and apostrophes separate words
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    std::vector<std::int64_t> found = ids(search(c.query));
    int expected = 0;
    for (const json& item : feed) {
      // Only missing hits fail the test; a hit whose title lacks the words is not examined.
      if (folded(item["title"]).find(folded(c.titleHolds)) == std::string::npos) continue;
      ++expected;
      EXPECT_NE(std::find(found.begin(), found.end(), item["id"]), found.end()) << item["title"];
    }
    // Without a matching title in the feed the loop would check nothing and still pass.
    EXPECT_GT(expected, 0);
  }
}

TEST_F(SearchTest, EveryWordMustMatch) {
  std::vector<std::int64_t> comet = ids(search("cometa"));
  std::vector<std::int64_t> dawn = ids(search("alba"));
  std::vector<std::int64_t> both = ids(search("cometa alba"));

  ASSERT_FALSE(both.empty());
  // Strictly fewer hits than for "alba" alone shows that the second word narrows the result.
  EXPECT_LT(both.size(), dawn.size());
  for (std::int64_t id : both) {
    EXPECT_NE(std::find(comet.begin(), comet.end(), id), comet.end());
    EXPECT_NE(std::find(dawn.begin(), dawn.end(), id), dawn.end());
  }
}

TEST_F(SearchTest, AHitInTheTitleRanksFirst) {
  std::vector<json> hits = search("Voltaria");
  // With a single hit, being first would say nothing about ranking.
  ASSERT_GE(hits.size(), 2u);
  EXPECT_NE(hits.front()["title"].get<std::string>().find("Voltaria"), std::string::npos);
}

TEST_F(SearchTest, AWholeWordRanksOverTheLongerWordsItStarts) {
  // "lago" is a word of some titles and the start of "Lagoverde" in others.
  std::vector<json> hits = search("lago");
  auto holdsWholeWord = [](const json& hit) {
    // The padding lets a word at either end of the title match " lago ". "Alba sul Lago!" becomes
    // " alba sul lago  " and matches, while "lagoverde" has no space after "lago" and does not.
    std::string title = " " + folded(hit["title"]) + " ";
    for (char& c : title) c = g_ascii_isalnum(c) ? c : ' ';
    return title.find(" lago ") != std::string::npos;
  };
  // Zero is a usable start because the first hit is later required to hold the whole word. The
  // other index starts at the size, meaning no prefix-only hit was seen. With whole words at 0, 1
  // and 2 and the first "Lagoverde" at 4, the final comparison is 2 < 4.
  std::size_t lastWhole = 0;
  std::size_t firstPrefixOnly = hits.size();
  for (std::size_t i = 0; i < hits.size(); ++i) {
    bool prefixOnly =
        folded(hits[i]["title"]).find("lagoverde") != std::string::npos && !holdsWholeWord(hits[i]);
    if (holdsWholeWord(hits[i])) lastWhole = i;
    if (prefixOnly) firstPrefixOnly = std::min(firstPrefixOnly, i);
  }
  ASSERT_LT(firstPrefixOnly, hits.size());
  EXPECT_TRUE(holdsWholeWord(hits.front())) << hits.front()["title"];
  EXPECT_LT(lastWhole, firstPrefixOnly);
}

TEST_F(SearchTest, PagesFollowEachOtherWithoutRepeats) {
  std::vector<json> whole = search("il");
  // More than 20 hits guarantee at least four pages of six.
  ASSERT_GT(whole.size(), 20u);
  int pages = 0;
  std::vector<json> paged = allPages("/search", "q=il&limit=6", &pages);

  EXPECT_EQ(ids(paged), ids(whole));
  // Adding 5 before dividing rounds up: 24 hits make 4 pages and 25 make 5, so an exact multiple
  // must not end in an extra empty page.
  EXPECT_EQ(pages, static_cast<int>((whole.size() + 5) / 6));
  std::set<std::int64_t> distinct;
  for (std::int64_t id : ids(paged)) EXPECT_TRUE(distinct.insert(id).second) << id;
}

TEST_F(SearchTest, EveryPageCountsTheMatches) {
  const std::size_t matches = search("il").size();
  json first = get("/search?q=il&limit=6").json();
  json second =
      get("/search?q=il&limit=6&cursor=" + first["next_cursor"].get<std::string>()).json();
  // The total covers the whole query, so it stays the same on both pages although each holds at
  // most six items.
  EXPECT_EQ(first["total"], matches);
  EXPECT_EQ(second["total"], matches);
  EXPECT_EQ(get("/search?q=zzzzqqq").json()["total"], 0);
}

TEST_F(SearchTest, TwentyResultsPerPageUnlessALimitIsGiven) {
  json first = get("/search?q=il").json();
  EXPECT_EQ(first["items"].size(), 20u);
  // This must be fatal, since reading a null cursor as a string below would throw.
  ASSERT_TRUE(first["next_cursor"].is_string());
  json second = get("/search?q=il&cursor=" + first["next_cursor"].get<std::string>()).json();
  ASSERT_FALSE(second["items"].empty());
  EXPECT_NE(second["items"][0]["id"], first["items"][0]["id"]);
}

TEST_F(SearchTest, OnlyTheArticlesOfTheCallersSourcesAreFound) {
  std::vector<json> demoHits = search("cometa");
  ASSERT_FALSE(demoHits.empty());
  const std::int64_t sourceId = demoHits.front()["source"]["id"];
  std::string otherToken = service.registerAccount("ricerca@orvane.local")["access_token"];
  // The new account removes one source that has a hit, so the two users' results for the same
  // query must differ.
  ASSERT_EQ(
      service.call("DELETE", "/sources/" + std::to_string(sourceId), nullptr, otherToken).status,
      204);

  std::vector<json> otherHits = allPagesAs(otherToken, "/search", "q=cometa&limit=100");
  EXPECT_LT(otherHits.size(), demoHits.size());
  for (const json& item : otherHits) EXPECT_NE(item["source"]["id"], sourceId) << item["title"];
  // The removal must leave the first user's hits and their order untouched.
  EXPECT_EQ(ids(search("cometa")), ids(demoHits));
}

TEST_F(SearchTest, AnyTextIsASearchNeverAnError) {
  // Quotes, operators, column prefixes and brackets resemble full-text query syntax, some of it
  // unbalanced; each must be taken as plain text and answered with 200.
  for (const char* text : {"", " ", "a", "\"", "\"cometa", "AND OR NOT", "title:cometa", "*", "(",
                           "NEAR(cometa alba)", "cometa -alba", "💡", "zzqqxxyy"}) {
    SCOPED_TRACE(text);
    HttpReply reply = get("/search?q=" + urlEncoded(text));
    ASSERT_EQ(reply.status, 200) << reply.printable();
    EXPECT_TRUE(reply.json()["items"].is_array());
  }
  json none = get("/search?q=zzqqxxyy").json();
  EXPECT_TRUE(none["items"].empty());
  EXPECT_TRUE(none["next_cursor"].is_null());
  // Leaving out q altogether gives an empty result too, not an error.
  EXPECT_TRUE(get("/search").json()["items"].empty());
}

TEST_F(SearchTest, ResultsCarryTheUsersMarks) {
  std::vector<json> hits = search("cometa");
  ASSERT_FALSE(hits.empty());
  std::int64_t id = hits.front()["id"];
  ASSERT_EQ(send("POST", "/articles/" + std::to_string(id) + "/read").status, 204);

  // The search is repeated after the article is marked, which relies on the same article ranking
  // first again.
  EXPECT_EQ(search("cometa").front()["is_read"], true);
}

}  // namespace
}  // namespace orvane::testing
