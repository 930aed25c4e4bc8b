// Today's briefing at the user's time in the user's zone, preparing it from that user's
// articles, other users' briefings refused, and the archive's order and limit. The
// service's clock is fixed through the test switch.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/local_service.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Checks when a daily briefing becomes available, what it is made from, who may read it and how
// the archive lists it. One LocalService is started for the whole suite and shared by its tests,
// which keep apart by registering new accounts. A test usually registers a user, sets the zone and
// time, fixes the service's clock and then asks for the briefing. The clock belongs to the shared
// service, so it is released after each test.
constexpr std::int64_t kDay = 24 * 3600;

// The instant `secondsAgo` before now, as ISO 8601 in UTC.
std::string isoSecondsAgo(std::int64_t secondsAgo) {
  g_autoptr(GDateTime) now = g_date_time_new_now_utc();
  // The sign is turned because the function adds: 86400 seconds ago is passed as -86400.
  g_autoptr(GDateTime) then = g_date_time_add_seconds(now, static_cast<gdouble>(-secondsAgo));
  g_autofree char* text = g_date_time_format_iso8601(then);
  // The returned std::string copies the text before g_autofree releases it at the end of the
  // scope.
  return text;
}

class BriefingServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<LocalService>(); }
  static void TearDownTestSuite() { service_.reset(); }
  // Runs after a failed assertion too; without it a fixed instant would carry over into the next
  // test on the shared service.
  void TearDown() override { service().call("DELETE", "/__test/clock"); }

  static LocalService& service() { return *service_; }

  // A new account's access token.
  static std::string newUser() {
    // Counts on through the whole suite, giving briefing1@, briefing2@ and so on, since an address
    // can be registered only once on the shared service.
    static int users = 0;
    return service()
        .registerAccount("briefing" + std::to_string(++users) + "@orvane.test")["access_token"]
        .get<std::string>();
  }
  static void fixClock(const std::string& instant) {
    // A failed assertion leaves only this helper, and the test goes on with the clock as it was;
    // the same holds for the settings helper.
    ASSERT_EQ(service().call("PUT", "/__test/clock", {{"now", instant}}).status, 204);
  }
  // Callers pass only the settings they change, such as the time zone alone.
  static void setBriefingSettings(const std::string& token, const json& settings) {
    ASSERT_EQ(service().call("PATCH", "/me/settings", settings, token).status, 200);
  }
  static HttpReply as(const std::string& token, const std::string& method,
                      const std::string& path) {
    return service().call(method, path, nullptr, token);
  }
  // Every article a briefing points to.
  static std::vector<json> articlesOf(const json& briefing) {
    // An article that several sections point to is listed once for each of them.
    std::vector<json> articles;
    for (const auto& item : briefing["top"]) {
      for (const auto& article : item["articles"]) articles.push_back(article);
    }
    for (const auto& item : briefing["topics"]) {
      for (const auto& article : item["articles"]) articles.push_back(article);
    }
    for (const auto& item : briefing["brief"]) {
      // An entry whose article is null is passed over, so callers can read article fields without
      // checking.
      if (item["article"].is_object()) articles.push_back(item["article"]);
    }
    return articles;
  }

 private:
  static std::unique_ptr<LocalService> service_;
};

// Stays null until SetUpTestSuite fills it, so service() must not be used before then.
std::unique_ptr<LocalService> BriefingServiceTest::service_;

TEST_F(BriefingServiceTest, BeforeTheBriefingTimeTodayIsNotReadyWithTheTimeInTheUsersZone) {
  struct Case {
    const char* zone;
    const char* time;
    const char* now;
    const char* expectedAt;
  };
  // Each instant falls before the briefing time on the user's own clock: 01:00 UTC is 06:30 in
  // Kolkata, half an hour before 07:00. The expected offset follows the season as well, +02:00 for
  // Rome in June and +01:00 in January.
  const Case cases[] = {
      {"Asia/Kolkata", "07:00", "2026-06-15T01:00:00Z", "2026-06-15T07:00:00+05:30"},
      {"Europe/Rome", "07:30", "2026-06-15T04:00:00Z", "2026-06-15T07:30:00+02:00"},
      {"America/New_York", "06:00", "2026-01-10T05:30:00Z", "2026-01-10T06:00:00-05:00"},
      // Already the next day in Rome, still the day before in UTC.
      {"Europe/Rome", "07:00", "2026-01-10T23:30:00Z", "2026-01-11T07:00:00+01:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // A new account for each row, so the archive checked at the end of the row can hold nothing
    // from an earlier one.
    std::string token = newUser();
    setBriefingSettings(token, {{"timezone", c.zone}, {"briefing_time", c.time}});
    fixClock(c.now);
    HttpReply reply = as(token, "GET", "/briefings/today");
    EXPECT_EQ(reply.status, 404) << reply.printable();
    EXPECT_EQ(reply.errorCode(), "briefing_not_ready");
    EXPECT_EQ(reply.json()["expected_at"], c.expectedAt);
    // Asking too early must not leave a briefing behind.
    EXPECT_EQ(as(token, "GET", "/briefings").json()["items"], json::array());
  }

  std::string disabled = newUser();
  // At 00:00 the day's time has already come, so the 404 can only be due to the briefing being
  // switched off; with none to come, no expected time is given.
  setBriefingSettings(disabled, {{"briefing_enabled", false}, {"briefing_time", "00:00"}});
  HttpReply reply = as(disabled, "GET", "/briefings/today");
  EXPECT_EQ(reply.status, 404);
  EXPECT_FALSE(reply.json().contains("expected_at"));
}

TEST_F(BriefingServiceTest, OnceTheTimeHasPassedTheFirstRequestPreparesTodaysBriefing) {
  std::string token = newUser();
  // Midnight in UTC makes any instant late enough, and lets the date be read from the first ten
  // characters of the UTC time.
  setBriefingSettings(token, {{"timezone", "UTC"}, {"briefing_time", "00:00"}});
  std::string now = isoSecondsAgo(0);
  // Holding the clock still keeps the date from changing between the two requests if midnight
  // passes.
  fixClock(now);

  HttpReply first = as(token, "GET", "/briefings/today");
  ASSERT_EQ(first.status, 200) << first.printable();
  json briefing = first.json()["briefing"];
  EXPECT_EQ(briefing["date"], now.substr(0, 10));
  EXPECT_FALSE(briefing["title"].get<std::string>().empty());
  EXPECT_FALSE(briefing["top"].empty());
  // The second request must return the stored briefing, equal in every field, not a newly prepared
  // one.
  EXPECT_EQ(as(token, "GET", "/briefings/today").json()["briefing"], briefing);
  // A text cut short carries the whole beside it; a whole one carries nothing more.
  for (const json& item : briefing["top"]) {
    SCOPED_TRACE(item.dump());
    std::string text = item["text"];
    if (!text.ends_with("…")) {
      EXPECT_FALSE(item.contains("full_text"));
      continue;
    }
    std::string whole = item.at("full_text");
    // Sizes are in bytes, and the ellipsis takes three in UTF-8: "Ciao…" has 7, leaving a prefix
    // of 4. The whole text must be longer than that prefix.
    EXPECT_GT(whole.size(), text.size() - std::string("…").size());
    // Searching backwards from position 0 can match only there, so this tests that the whole text
    // begins with the shortened one.
    EXPECT_EQ(whole.rfind(text.substr(0, text.size() - std::string("…").size()), 0), 0u);
  }
}

TEST_F(BriefingServiceTest, PreparingUsesOnlyTheUsersOwnArticlesAndTopics) {
  std::string token = newUser();
  // Without the sources of the three newest articles.
  json newest = as(token, "GET", "/feed?limit=3").json()["items"];
  // A set, because two of the three articles may share a source, which must then be deleted only
  // once.
  std::set<std::int64_t> dropped;
  for (const auto& article : newest) dropped.insert(article["source"]["id"].get<std::int64_t>());
  for (std::int64_t source : dropped) {
    ASSERT_EQ(as(token, "DELETE", "/sources/" + std::to_string(source)).status, 204);
  }
  // Read after the deletions, so this is the newest article the user still has; its first topic is
  // followed so that the briefing has a topic section to check.
  json kept = as(token, "GET", "/feed?limit=1").json()["items"][0];
  ASSERT_FALSE(kept["topics"].empty());
  std::string followed = kept["topics"][0]["slug"];
  ASSERT_EQ(as(token, "PUT", "/topics/" + followed + "/follow").status, 204);

  HttpReply reply = as(token, "POST", "/briefings/today");
  ASSERT_EQ(reply.status, 200) << reply.printable();
  json briefing = reply.json()["briefing"];
  for (const json& article : articlesOf(briefing)) {
    SCOPED_TRACE(article.dump());
    // The full article is fetched for its source id, which is then compared with the deleted ones.
    HttpReply full = as(token, "GET", "/articles/" + std::to_string(article["id"].get<int>()));
    ASSERT_EQ(full.status, 200);
    EXPECT_FALSE(dropped.contains(full.json()["item"]["source"]["id"].get<std::int64_t>()));
    EXPECT_EQ(article["title"], full.json()["item"]["title"]);
  }
  for (const auto& item : briefing["top"]) {
    // An item without a cluster has no membership to check; for the others, every article listed
    // must belong to the cluster as this user sees it.
    if (item["cluster_id"].is_null()) continue;
    json cluster = as(token, "GET", "/clusters/" + item["cluster_id"].dump()).json();
    std::set<std::int64_t> members;
    for (const auto& member : cluster["items"]) members.insert(member["id"].get<std::int64_t>());
    for (const auto& article : item["articles"]) {
      EXPECT_TRUE(members.contains(article["id"].get<std::int64_t>())) << item.dump();
    }
  }
  // Exactly one topic is followed, so exactly one section is expected, led by the newest kept
  // article.
  ASSERT_EQ(briefing["topics"].size(), 1u);
  EXPECT_EQ(briefing["topics"][0]["slug"], followed);
  EXPECT_EQ(briefing["topics"][0]["articles"][0]["id"], kept["id"]);
  EXPECT_EQ(as(token, "GET", "/briefings/today").json()["briefing"]["id"], briefing["id"]);

  // An account without sources has nothing to prepare from.
  std::string empty = newUser();
  const json sources = as(empty, "GET", "/sources").json()["items"];
  // Makes sure there was something to delete, so the refusal below comes from having removed the
  // sources.
  ASSERT_FALSE(sources.empty());
  for (const auto& source : sources) {
    ASSERT_EQ(as(empty, "DELETE", "/sources/" + source["id"].dump()).status, 204);
  }
  HttpReply refused = as(empty, "POST", "/briefings/today");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.errorCode(), "not_enough_articles");
}

TEST_F(BriefingServiceTest, AnotherUsersBriefingIsNotFound) {
  std::string owner = newUser();
  std::string other = newUser();
  std::string id = as(owner, "POST", "/briefings/today").json()["briefing"]["id"].dump();

  // The owner's read shows that the id is valid, so the 404 for the other user is about ownership.
  // An id that is no number gets the same answer.
  EXPECT_EQ(as(owner, "GET", "/briefings/" + id).json()["briefing"]["id"].dump(), id);
  for (const std::string& path : {"/briefings/" + id, std::string("/briefings/abc")}) {
    HttpReply reply = as(other, "GET", path);
    EXPECT_EQ(reply.status, 404) << path;
    EXPECT_EQ(reply.errorCode(), "not_found");
  }
}

TEST_F(BriefingServiceTest, TheArchiveListsTheNewestDaysFirstUpToTheLimit) {
  std::string token = newUser();
  setBriefingSettings(token, {{"timezone", "UTC"}});
  std::vector<std::string> days;  // oldest first
  // Goes from four days ago to today, so the service's clock moves forward and `days` ends with
  // today.
  for (int daysAgo = 4; daysAgo >= 0; --daysAgo) {
    std::string now = isoSecondsAgo(daysAgo * kDay);
    fixClock(now);
    ASSERT_EQ(as(token, "POST", "/briefings/today").status, 200) << now;
    days.push_back(now.substr(0, 10));
  }

  json all = as(token, "GET", "/briefings").json()["items"];
  ASSERT_EQ(all.size(), days.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The archive runs the other way from `days`: with five entries, i = 0 is compared with
    // days[4], today.
    EXPECT_EQ(all[i]["date"], days[days.size() - 1 - i]);
    EXPECT_EQ(as(token, "GET", "/briefings/" + all[i]["id"].dump()).json()["briefing"]["title"],
              all[i]["title"]);
  }
  json limited = as(token, "GET", "/briefings?limit=3").json()["items"];
  ASSERT_EQ(limited.size(), 3u);
  EXPECT_EQ(limited[0], all[0]);
  EXPECT_EQ(limited[2], all[2]);
  EXPECT_EQ(as(token, "GET", "/briefings?limit=0").status, 422);

  // The demo account starts with briefings of the days before today.
  json demo = as(service().signInDemo()["access_token"], "GET", "/briefings").json()["items"];
  EXPECT_GE(demo.size(), 3u);
  // ISO dates sort as text in date order, and the strict comparison also rules out two briefings
  // for one day.
  for (std::size_t i = 1; i < demo.size(); ++i) EXPECT_GT(demo[i - 1]["date"], demo[i]["date"]);
}

}  // namespace
}  // namespace orvane::testing
