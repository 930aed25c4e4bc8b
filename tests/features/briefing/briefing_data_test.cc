// The briefing's data layer against the local news service: today's state (ready, not
// ready with the expected time, answers the service did not mean), one briefing, the
// archive, the shared holders, and the local copy in a real store file.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/token_storage.h"
#include "core/db/app_database.h"
#include "core/utils/preferences_store.h"
#include "features/briefing/briefing_archive_controller.h"
#include "features/briefing/briefing_cache.h"
#include "features/briefing/briefing_repository.h"
#include "features/briefing/briefing_today_controller.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::iterateUntil;
using testing::runTask;

// Follows briefings from the HTTP client through the repository to the two controllers, and
// separately through the cache into a store file. The service tests share one local service, but
// each registers its own account, whose token serves both the ApiClient and the direct calls that
// prepare state. Faults and the fixed clock live on the service, so SetUp removes them before
// anything else. Asynchronous work is driven by runTask, or by iterateUntil where a controller
// loads by itself. The cache tests need only a temporary folder. The helper here throws on text
// that is not a date, so a mistyped constant fails its test.
DateTime at(const char* text) {
  return parseIsoDateTime(text).value();
}

class BriefingDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<testing::LocalService>(); }
  static void TearDownTestSuite() { service_.reset(); }

  void SetUp() override {
    service().clearFaults();
    // A time set by fixClock would otherwise carry over into the next test on the shared service.
    service().call("DELETE", "/__test/clock");
    // The counter outlives the fixture, so each test gets a new account with no briefings or
    // settings from another; the archive sizes checked below rely on that.
    static std::atomic<int> users = 0;
    json session = service().registerAccount("today" + std::to_string(++users) + "@orvane.test");
    accessToken = session.at("access_token").get<std::string>();
    runTask(tokens.save(accessToken, session.at("refresh_token").get<std::string>()));
  }

  static testing::LocalService& service() { return *service_; }

  void settings(const json& changes) {
    // A failed ASSERT leaves only this helper: the calling test is marked as failed but goes on.
    ASSERT_EQ(service().call("PATCH", "/me/settings", changes, accessToken).status, 200);
  }
  void fixClock(const char* instant) {
    ASSERT_EQ(service().call("PUT", "/__test/clock", {{"now", instant}}).status, 204);
  }
  // The next answer to GET /briefings/today.
  void answerToday(const json& fault) {
    // Works on a copy, since the path and method are added to what the caller passed and replace
    // any it already had.
    json description = fault;
    description["path"] = "/briefings/today";
    description["method"] = "GET";
    service().addFault(description);
  }

  // These three are initialised in the order written, each from the one before, so they must not
  // be reordered.
  TokenStorage tokens{std::shared_ptr<engine::SecureStorage>()};
  ApiClient api{ApiClient::serviceConfig(service().baseUrl()), tokens};
  BriefingRepository repository{api};
  std::string accessToken;

 private:
  static std::unique_ptr<testing::LocalService> service_;
};

std::unique_ptr<testing::LocalService> BriefingDataTest::service_;

TEST_F(BriefingDataTest, TodayIsReadyOnceTheTimeHasPassed) {
  // Midnight has already passed at whatever hour the test runs, so no fixed clock is needed.
  settings({{"briefing_time", "00:00"}});
  BriefingToday today = runTask(repository.fetchToday());
  ASSERT_TRUE(today.briefing);
  EXPECT_FALSE(today.expectedAt);
  EXPECT_GT(today.briefing->id, 0);
  EXPECT_FALSE(today.briefing->top.empty());

  EXPECT_EQ(runTask(repository.fetchBriefing(today.briefing->id)), *today.briefing);
  // Generating again must give back the same briefing, not a second one; the archive of one entry
  // below confirms it.
  Briefing again = runTask(repository.generateToday());
  EXPECT_EQ(again.id, today.briefing->id);
  EXPECT_EQ(again.date, today.briefing->date);

  std::vector<BriefingSummary> archive = runTask(repository.fetchArchive());
  ASSERT_EQ(archive.size(), 1u);
  EXPECT_EQ(archive[0].id, again.id);
  EXPECT_EQ(archive[0].title, again.title);
  EXPECT_EQ(service().requestCount("GET", "/briefings"), 1);

  try {
    runTask(repository.fetchBriefing(again.id + 1000));
    // Reached only if the fetch returns instead of throwing.
    ADD_FAILURE() << "no failure";
  } catch (const ApiException& error) {
    EXPECT_EQ(error.statusCode(), 404);
  }
}

TEST_F(BriefingDataTest, ANotReadyAnswerGivesTheExpectedTimeOrNothing) {
  // 07:00 in India is 01:30 in UTC.
  settings({{"timezone", "Asia/Kolkata"}, {"briefing_time", "07:00"}});
  // This is 06:30 in India, half an hour before the chosen time, so the expected time still falls
  // on the same day.
  fixClock("2026-06-15T01:00:00Z");
  EXPECT_EQ(runTask(repository.fetchToday()),
            BriefingToday{.expectedAt = at("2026-06-15T01:30:00Z")});

  struct Case {
    const char* name;
    json fault;
  };
  // All three are 404 answers whose body yields no usable time. They must give an empty state and
  // not an exception, unlike the 404 for a single unknown briefing.
  const Case cases[] = {
      {"not JSON",
       {{"status", 404},
        {"envelope", false},
        {"body", "<h1>Not found</h1>"},
        {"content_type", "text/html"}}},
      {"a JSON array",
       {{"status", 404},
        {"envelope", false},
        {"body", "[\"2026-06-15\"]"},
        {"content_type", "application/json"}}},
      {"an expected time that is not a date",
       {{"status", 404},
        {"envelope", false},
        {"body", R"({"expected_at": "presto"})"},
        {"content_type", "application/json"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerToday(c.fault);
    EXPECT_TRUE(runTask(repository.fetchToday()).isEmpty());
  }
}

TEST_F(BriefingDataTest, OtherFailuresAndWrongShapesAreRaised) {
  struct Case {
    const char* name;
    json fault;
    int status;
    const char* code;
  };
  // A status of 0 marks failures that are not an HTTP error status: the answer without a briefing
  // arrives as 200, yet is raised with 0 and its own code.
  const Case cases[] = {
      {"server error", {{"status", 500}}, 500, "test_fault"},
      {"no briefing in the answer",
       {{"status", 200},
        {"envelope", false},
        {"body", R"({"briefing": []})"},
        {"content_type", "application/json"}},
       0,
       "invalid_response"},
      // Kept until cleared: the client may repeat a GET whose connection broke.
      {"no connection", {{"drop", true}, {"times", 0}}, 0, "network_error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerToday(c.fault);
    try {
      runTask(repository.fetchToday());
      ADD_FAILURE() << "no failure";
    } catch (const ApiException& error) {
      EXPECT_EQ(error.statusCode(), c.status);
      EXPECT_EQ(error.code(), c.code);
    }
  }
}

TEST_F(BriefingDataTest, TheTodayHolderNeverHoldsAnError) {
  // Set before the controller exists, because the controller starts its first load without being
  // asked.
  answerToday({{"status", 500}});
  BriefingTodayController today(repository);
  ASSERT_TRUE(iterateUntil([&] { return !today.value().isLoading(); }));
  // The outer value is the loading state, the inner one its data: the 500 has become an empty
  // BriefingToday.
  EXPECT_TRUE(today.value().value().isEmpty());

  settings({{"briefing_time", "00:00"}});
  int changes = 0;
  // Connected after the first load has ended, so only the changes made by refresh are counted.
  today.signalChanged().connect([&] { ++changes; });
  runTask(today.refresh());
  EXPECT_EQ(changes, 2);  // loading, then the briefing
  ASSERT_TRUE(today.value().hasData());
  EXPECT_TRUE(today.value().value().briefing);
}

TEST_F(BriefingDataTest, TheArchiveHolderKeepsItsListOrItsFailure) {
  service().addFault({{"path", "/briefings"}, {"method", "GET"}, {"status", 503}});
  {
    BriefingArchiveController failed(repository);
    ASSERT_TRUE(iterateUntil([&] { return !failed.value().isLoading(); }));
    // Unlike the holder of today's state, this one keeps the error, and the service's own message
    // can be read from it. The empty fallback could not match.
    EXPECT_EQ(apiMessageOr(failed.value().error(), ""), "Errore simulato dal servizio di prova.");
  }
  // Creates the account's only briefing directly on the service, so the new controller finds
  // exactly one entry.
  ASSERT_EQ(service().call("POST", "/briefings/today", nullptr, accessToken).status, 200);
  BriefingArchiveController archive(repository);
  ASSERT_TRUE(iterateUntil([&] { return !archive.value().isLoading(); }));
  ASSERT_EQ(archive.value().value().size(), 1u);
}

class BriefingCacheTest : public ::testing::Test {
 protected:
  testing::TempDir folder;
  // Optional so that a test can close the store early. Declared after the folder, it is also
  // destroyed before it, so the file is closed by the time the folder goes.
  std::optional<AppDatabase> store{folder / "orvane-1.sqlite"};
  BriefingCache cache{*store};
};

TEST_F(BriefingCacheTest, OnlyAReadableBriefingWithAnIdOrATitleLoads) {
  EXPECT_EQ(runTask(cache.load()), std::nullopt);
  // Earlier versions kept the briefing as a JSON text: both forms are read.
  const nlohmann::json unusable[] = {"",
                                     "non JSON",
                                     "[1, 2]",
                                     nlohmann::json::array({1, 2}),
                                     nullptr,
                                     7,
                                     "{}",
                                     R"({"id": 0, "title": ""})",
                                     R"({"id": "7", "title": "Testo al posto del numero"})"};
  // The strings stand for the older text form, the other values for the current one. The last text
  // has a good title but its id is a string: a wrong type rejects the whole briefing and is not
  // treated as a missing id.
  for (const nlohmann::json& value : unusable) {
    runTask(store->keepValue(BriefingCache::kKey, value));
    EXPECT_EQ(runTask(cache.load()), std::nullopt) << value.dump();
  }
  // The same briefing as a JSON text and as an object. A title is enough to load it, and the
  // absent id reads as 0.
  for (const nlohmann::json& value :
       {nlohmann::json(R"({"title": "Solo il titolo"})"), nlohmann::json{{"title", "Solo il titolo"}}}) {
    runTask(store->keepValue(BriefingCache::kKey, value));
    auto titled = runTask(cache.load());
    ASSERT_TRUE(titled) << value.dump();
    EXPECT_EQ(titled->id, 0);
    EXPECT_EQ(titled->title, "Solo il titolo");
  }
}

TEST_F(BriefingCacheTest, TheSavedBriefingSurvivesARestart) {
  // Holds details a careless round trip would lose: an entry without an article, milliseconds, and
  // a date with an offset, whose instant is 22:00 on 30 April in UTC.
  Briefing briefing{.id = 9,
                    .date = at("2024-05-01T00:00:00+02:00"),
                    .title = "Il briefing",
                    .brief = {{"Senza articolo", std::nullopt}},
                    .createdAt = at("2024-05-01T06:00:00.125Z")};
  runTask(cache.save(briefing));
  EXPECT_EQ(runTask(cache.load()), briefing);

  // Closes the first store, so the value has to come from the file. The fixture's cache was built
  // on that store, hence a new one on the reopened database.
  store.reset();
  AppDatabase reopened(folder / "orvane-1.sqlite");
  EXPECT_EQ(runTask(BriefingCache(reopened).load()), briefing);
}

}  // namespace
}  // namespace orvane
