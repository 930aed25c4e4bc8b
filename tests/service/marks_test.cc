// Read and saved marks belong to the user who set them; the saved list.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "content/article_store.h"
#include "content_fixture.h"
#include "demo/demo_seeder.h"
#include "store/database.h"
#include "store/user_store.h"
#include "support/temp_dir.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Sends HTTP requests as two accounts, the demo one and a second one registered in SetUp, and
// checks that read and saved marks set by one never show for the other. SetUp also gathers in
// fresh the ids of articles the demo account has neither read nor saved, so a test starts from
// known marks. mark() sets or clears a mark, then article() and savedIds() read the outcome back.
// SavedOrderTest leaves HTTP aside and drives ArticleStore directly, because there the time of a
// save is an argument.
class MarksTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    otherToken = service.registerAccount("altra@orvane.local")["access_token"];
    // Articles no seed mark touches: the demo account has saved and read a few.
    for (const json& item : wholeFeed()) {
      if (item["is_read"] == false && item["is_saved"] == false) fresh.push_back(item["id"]);
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may index fresh[0] to
    // fresh[2] unchecked; those that need more articles check for themselves.
    ASSERT_GE(fresh.size(), 3u);
  }

  // Each call makes a new request, so the marks come from the service's present state and not from
  // an earlier reply.
  json article(const std::string& accessToken, std::int64_t id) {
    return getAs(accessToken, "/articles/" + std::to_string(id)).json()["item"];
  }
  // The last argument is the path suffix with its slash: mark("POST", 7, "/save") posts to
  // /articles/7/save.
  int mark(const std::string& method, std::int64_t id, const char* what) {
    return send(method, "/articles/" + std::to_string(id) + what).status;
  }
  std::vector<std::int64_t> savedIds(const std::string& accessToken) {
    return ids(allPagesAs(accessToken, "/saved", "limit=50"));
  }

  std::string otherToken;
  std::vector<std::int64_t> fresh;
};

TEST_F(MarksTest, MarksShowOnlyForTheUserWhoSetThem) {
  std::int64_t id = fresh[0];
  ASSERT_EQ(mark("POST", id, "/read"), 204);
  ASSERT_EQ(mark("POST", id, "/save"), 204);

  struct Case {
    const char* who;
    std::string accessToken;
    bool marked;
  };
  for (const Case& c :
       {Case{"demo account", token, true}, Case{"other account", otherToken, false}}) {
    SCOPED_TRACE(c.who);
    json item = article(c.accessToken, id);
    EXPECT_EQ(item["is_read"], c.marked);
    EXPECT_EQ(item["is_saved"], c.marked);
    std::vector<std::int64_t> saved = savedIds(c.accessToken);
    // The list must agree with the article's own flag, for both accounts.
    EXPECT_EQ(std::find(saved.begin(), saved.end(), id) != saved.end(), c.marked);
  }
}

TEST_F(MarksTest, TheSavedListIsMostRecentlySavedFirst) {
  // Read before the first step, because it is the fixed tail of every expected list below.
  std::vector<std::int64_t> seeded = savedIds(token);
  ASSERT_FALSE(seeded.empty());
  struct Step {
    const char* method;
    std::int64_t id;
    std::vector<std::int64_t> front;  // the list starts with these, then the seeded ones
  };
  const Step steps[] = {
      {"POST", fresh[0], {fresh[0]}},
      {"POST", fresh[1], {fresh[1], fresh[0]}},
      {"POST", fresh[0], {fresh[0], fresh[1]}},  // saving again moves it to the top
      {"DELETE", fresh[1], {fresh[0]}},
      {"DELETE", fresh[1], {fresh[0]}},  // removing twice is harmless
      {"DELETE", fresh[0], {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.method) + " " + std::to_string(step.id));
    // Each step starts from the list the previous one left, so a failed request ends the test.
    ASSERT_EQ(mark(step.method, step.id, "/save"), 204);
    std::vector<std::int64_t> expected = step.front;
    expected.insert(expected.end(), seeded.begin(), seeded.end());
    EXPECT_EQ(savedIds(token), expected);
  }
  for (const json& item : allPages("/saved", "")) EXPECT_EQ(item["is_saved"], true);
}

// The store itself, with the time in the test's hands: saves within one clock tick, and
// one after the clock went back, still list the latest save first.
TEST(SavedOrderTest, TheLatestSaveComesFirstWhateverTheClockSays) {
  // Declared before the database, so destroyed after it: the folder object outlives the open file.
  TempDir folder;
  service::Database db(folder / "service.sqlite");
  const std::int64_t user = service::UserStore(db).create("ordine@orvane.local", "Ordine", "-");
  // The seeding and the saves share this fixed value, so no step depends on the real clock.
  const std::int64_t now = 1'700'000'000'000;
  service::seedDemoContent(db, user, now, std::nullopt);
  service::ArticleStore articles(db);
  auto savedIds = [&] {
    std::vector<std::int64_t> result;
    for (const auto& row : articles.saved(user, 200, std::nullopt).items) result.push_back(row.id);
    return result;
  };
  const std::vector<std::int64_t> seeded = savedIds();
  std::vector<std::int64_t> fresh;
  for (const auto& row : articles.feed(user, {}, 200, std::nullopt).items) {
    // Only the saved mark matters here, so articles already read stay in, unlike in the fixture's
    // list.
    if (!row.isSaved) fresh.push_back(row.id);
  }
  ASSERT_GE(fresh.size(), 4u);

  struct Step {
    std::int64_t id;
    std::int64_t at;
    std::vector<std::int64_t> front;  // the list starts with these, then the seeded ones
  };
  // Ordering by time alone could not pass: the first four saves tie at now, and the last carries a
  // time 60,000 lower than the others yet must come first.
  const Step steps[] = {
      {fresh[0], now, {fresh[0]}},
      {fresh[1], now, {fresh[1], fresh[0]}},
      {fresh[2], now, {fresh[2], fresh[1], fresh[0]}},
      {fresh[0], now, {fresh[0], fresh[2], fresh[1]}},  // saved again in the same tick
      {fresh[3], now - 60'000, {fresh[3], fresh[0], fresh[2], fresh[1]}},  // the clock went back
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id);
    ASSERT_TRUE(articles.save(user, step.id, step.at));
    std::vector<std::int64_t> expected = step.front;
    expected.insert(expected.end(), seeded.begin(), seeded.end());
    EXPECT_EQ(savedIds(), expected);
  }
}

TEST_F(MarksTest, TheSavedListPagesByCursor) {
  for (std::int64_t id : fresh) ASSERT_EQ(mark("POST", id, "/save"), 204);
  std::vector<std::int64_t> whole = savedIds(token);
  ASSERT_GT(whole.size(), 3u);

  int pages = 0;
  // Comparing ids in order catches an article skipped or repeated where two pages meet.
  EXPECT_EQ(ids(allPages("/saved", "limit=3", &pages)), whole);
  // Division rounded up: 10 ids make (10 + 2) / 3 = 4 pages, and 9 make 3, so a full last page
  // must not be followed by an empty one.
  EXPECT_EQ(pages, static_cast<int>((whole.size() + 2) / 3));
}

TEST_F(MarksTest, WithoutALimitTheSavedListComesInPagesOfFifty) {
  ASSERT_GE(fresh.size(), 60u);
  for (std::size_t i = 0; i < 60; ++i) ASSERT_EQ(mark("POST", fresh[i], "/save"), 204);
  json first = send("GET", "/saved").json();
  EXPECT_EQ(first["items"].size(), 50u);
  EXPECT_TRUE(first["next_cursor"].is_string());
  int pages = 0;
  EXPECT_EQ(allPages("/saved", "", &pages).size(), savedIds(token).size());
  // Two pages of fifty hold the 60 saved here as long as the seeded ones number at most 40.
  EXPECT_EQ(pages, 2);
}

TEST_F(MarksTest, ReadingTwiceKeepsTheArticleRead) {
  for (int i = 0; i < 2; ++i) ASSERT_EQ(mark("POST", fresh[2], "/read"), 204);
  EXPECT_EQ(article(token, fresh[2])["is_read"], true);
  // Reading must not save the article as a side effect.
  EXPECT_EQ(article(token, fresh[2])["is_saved"], false);
}

TEST_F(MarksTest, AnArticleReadCanBeUnreadAgainAndOnlyThatMarkGoes) {
  const std::int64_t id = fresh[1];
  ASSERT_EQ(mark("POST", id, "/read"), 204);
  ASSERT_EQ(mark("POST", id, "/save"), 204);
  // The second DELETE finds no mark left and must still answer 204.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(mark("DELETE", id, "/read"), 204);
  EXPECT_EQ(article(token, id)["is_read"], false);
  EXPECT_EQ(article(token, id)["is_saved"], true);
}

// The unread counts the service gives, checked against the whole feed.
void expectCountsMatchTheFeed(const json& counts, const std::vector<json>& feed) {
  std::int64_t unread = 0;
  // The feed passed in must be complete and read with the same marks as the counts, or the totals
  // differ.
  for (const json& item : feed) unread += item["is_read"] == false ? 1 : 0;
  EXPECT_EQ(counts["total"], unread);
  std::int64_t filed = 0;
  for (const auto& [category, count] : counts["categories"].items()) filed += count.get<int>();
  // The sum over categories may fall short of the total but must not exceed it.
  EXPECT_LE(filed, unread);
}

TEST_F(MarksTest, TheFeedIsMarkedReadUpToTheNewestArticleShownAndCountedUnread) {
  std::vector<json> feed = wholeFeed();
  ASSERT_GE(feed.size(), 10u);
  json counts = get("/feed/unread").json();
  expectCountsMatchTheFeed(counts, feed);
  ASSERT_GT(counts["total"].get<int>(), 0);

  // One category, up to its second article: its newest stays unread, the others are read.
  const std::string category = "Tecnologia";
  std::vector<json> filed = allPages("/feed", "limit=100&category=" + urlEncoded(category));
  ASSERT_GE(filed.size(), 3u);
  // Clears any read mark on the newest article, so that its staying unread later can only mean the
  // bound left it out.
  ASSERT_EQ(
      send("DELETE", "/articles/" + std::to_string(filed[0]["id"].get<std::int64_t>()) + "/read")
          .status,
      204);
  // The bound is inclusive: filed[1], whose id is sent, must itself be read afterwards.
  HttpReply done = send("POST", "/feed/read?category=" + urlEncoded(category) +
                                    "&until=" + std::to_string(filed[1]["id"].get<std::int64_t>()));
  ASSERT_EQ(done.status, 200) << done.printable();
  EXPECT_EQ(done.json()["more"], false);
  // Zero is allowed, since the articles from the second on may have been read already.
  EXPECT_GE(done.json()["marked"].get<int>(), 0);
  filed = allPages("/feed", "limit=100&category=" + urlEncoded(category));
  EXPECT_EQ(filed[0]["is_read"], false);
  for (std::size_t i = 1; i < filed.size(); ++i) EXPECT_EQ(filed[i]["is_read"], true) << i;
  counts = get("/feed/unread").json();
  // Only filed[0] is left unread. A category absent from the reply would count as 0 and fail.
  EXPECT_EQ(counts["categories"].value(category, 0), 1);
  expectCountsMatchTheFeed(counts, wholeFeed());
  // Another user's marks do not move.
  EXPECT_EQ(getAs(otherToken, "/feed/unread").json()["total"],
            allPagesAs(otherToken, "/feed", "limit=100").size());

  // Everything, without a bound of time.
  done = send("POST", "/feed/read");
  ASSERT_EQ(done.status, 200);
  // A category with nothing unread is left out of the object, not listed with a zero.
  EXPECT_EQ(get("/feed/unread").json(), json({{"total", 0}, {"categories", json::object()}}));
  for (const json& item : wholeFeed()) EXPECT_EQ(item["is_read"], true) << item["id"];

  // An article the caller cannot see bounds nothing.
  for (const char* until : {"987654", "abc", "0"}) {
    // Text that is no number gets the same 404 as an unknown id, not a validation error.
    EXPECT_EQ(send("POST", std::string("/feed/read?until=") + until).status, 404) << until;
  }
}

TEST_F(MarksTest, MarksOnUnknownArticlesAreNotFound) {
  for (const auto& [method, what] : {std::pair{"POST", "/read"}, std::pair{"DELETE", "/read"},
                                     std::pair{"POST", "/save"}, std::pair{"DELETE", "/save"}}) {
    SCOPED_TRACE(std::string(method) + what);
    // Clearing a mark is harmless when the article exists without one, but an unknown article
    // gives 404 for DELETE too.
    HttpReply reply = send(method, std::string("/articles/987654") + what);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.errorCode(), "not_found");
  }
}

TEST_F(MarksTest, ANewAccountSeesTheDemoSourcesWithoutMarks) {
  std::vector<json> mine = wholeFeed();
  std::vector<json> theirs = allPagesAs(otherToken, "/feed", "limit=100");

  // Same articles in the same order: marks do not affect what the feed holds.
  EXPECT_EQ(ids(theirs), ids(mine));
  for (const json& item : theirs) {
    EXPECT_EQ(item["is_read"], false);
    EXPECT_EQ(item["is_saved"], false);
  }
  EXPECT_TRUE(allPagesAs(otherToken, "/saved", "").empty());
}

}  // namespace
}  // namespace orvane::testing
