// The feed state holder against the local news service, with a real store in a temporary
// folder: first load and the local copy, paging, categories, the offline rule, flags, and
// overlapping loads.
#include "features/feed/feed_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/token_storage.h"
#include "core/db/app_database.h"
#include "features/article/article_repository.h"
#include "support/article_ids.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::idsOf;
using testing::iterateUntil;
using testing::runTask;
using Kind = FeedChange::Kind;

// Drives a FeedController through its tasks and compares three things: the state it shows, the
// rows in the store and the requests the service counted. runTask runs a task to its end;
// testing::start with iterateUntil leaves one under way, so that the state in between can be
// checked. Faults placed on the service beforehand decide how the next requests are answered. The
// service is shared by the whole suite, so SetUp clears what an earlier test left there, while the
// store, the tokens and the controllers are new for each test.
const std::string kNoConnection = "Impossibile contattare il server. Controlla la connessione.";

// Takes its argument by value, so the caller's list keeps its order. Comparing two sorted lists
// checks which articles are there and leaves their order open.
std::vector<std::int64_t> sorted(std::vector<std::int64_t> values) {
  std::sort(values.begin(), values.end());
  return values;
}

// Ids run from 1 to `count`, so two calls give articles with the same ids and
// madeUpArticles(2).back() is article 2. Fields other than the id and title keep their defaults.
std::vector<Article> madeUpArticles(int count) {
  std::vector<Article> articles;
  for (int id = 1; id <= count; ++id) {
    Article article;
    article.id = id;
    article.title = "Articolo " + std::to_string(id);
    articles.push_back(article);
  }
  return articles;
}

// The holder with its first load ended.
void awaitFirstLoad(FeedController& feed) {
  // ASSERT_TRUE returns from the function it stands in, which is why this helper returns void. A
  // timeout is recorded as a failure here, but the caller goes on.
  ASSERT_TRUE(iterateUntil([&] { return !feed.value().isLoading(); }));
}

// The failure `outcome` ended with, rethrown.
template <typename T>
void rethrowOutcome(const std::shared_ptr<testing::Outcome<T>>& outcome) {
  // Waiting for `done` alone would let a task that ended with an exception pass as finished.
  if (outcome->error) std::rethrow_exception(outcome->error);
}

class FeedControllerTest : public ::testing::Test {
 protected:
  // One service serves all the tests of the suite, so what they change on it, such as the demo
  // account's read marks, outlasts a single test.
  static void SetUpTestSuite() { service_ = std::make_unique<testing::LocalService>(); }
  static void TearDownTestSuite() { service_.reset(); }

  void SetUp() override {
    // Before the sign-in, which a fault left by an earlier test could otherwise hit.
    service().clearFaults();
    json session = service().signInDemo();
    accessToken = session.at("access_token").get<std::string>();
    runTask(tokens.save(accessToken, session.at("refresh_token").get<std::string>()));
    // Last, so that the requests of the sign-in are not in the counts a test reads.
    service().resetRequestCounts();
  }

  static testing::LocalService& service() { return *service_; }

  // Constructing the controller already starts its first load, so faults and stored articles meant
  // for that load must be in place before this call. The test owns the controller as a local,
  // which is destroyed before the fixture members it was given.
  std::unique_ptr<FeedController> startFeed() {
    auto feed = std::make_unique<FeedController>(repository, articles, database);
    awaitFirstLoad(*feed);
    return feed;
  }

  // Every feed request fails as if the network were down (libsoup repeats a dropped GET).
  void cutConnection() { service().addFault({{"path", "/feed"}, {"drop", true}, {"times", 0}}); }
  // The next feed request is answered with `page`.
  void answerNextPage(const json& page) {
    // One request uses this fault up and the one after it gets the service's own answer, unlike
    // cutConnection, which holds until clearFaults.
    service().addFault({{"path", "/feed"},
                        {"status", 200},
                        {"envelope", false},
                        {"content_type", "application/json"},
                        {"body", page.dump()}});
  }
  int feedRequests() { return service().requestCount("GET", "/feed"); }
  std::vector<std::int64_t> storedIds() { return sorted(idsOf(runTask(database.cachedFeed()))); }

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. The folder exists before the database file and outlasts it, `api` is given `tokens`,
  // and both repositories are given `api`.
  testing::TempDir folder;
  AppDatabase database{folder / "orvane.sqlite"};
  TokenStorage tokens{std::shared_ptr<engine::SecureStorage>()};
  ApiClient api{ApiClient::serviceConfig(service().baseUrl()), tokens};
  FeedRepository repository{api};
  ArticleRepository articles{api};
  // Lets a test ask the service directly as the same user the controller acts for.
  std::string accessToken;

 private:
  static std::unique_ptr<testing::LocalService> service_;
};

// A static member that is not inline needs this definition outside the class.
std::unique_ptr<testing::LocalService> FeedControllerTest::service_;

TEST_F(FeedControllerTest, TheFirstPageIsShownAndBecomesTheLocalCopy) {
  // Articles 1 to 3 are there to be replaced: the last check wants exactly the ids of the loaded
  // page in the store, so a leftover would fail it.
  runTask(database.replaceCachedFeed(madeUpArticles(3)));
  auto feed = startFeed();
  const FeedState& state = feed->value().value();
  // One page: the repository asks for 20 articles when nothing else is set.
  EXPECT_EQ(state.items.size(), 20u);
  EXPECT_TRUE(state.nextCursor.has_value());
  EXPECT_FALSE(state.isOffline || state.isLoadingMore || state.category);
  EXPECT_EQ(storedIds(), sorted(idsOf(state.items)));
}

TEST_F(FeedControllerTest, WithoutConnectionTheStoredArticlesAreShownOffline) {
  runTask(database.replaceCachedFeed(madeUpArticles(12)));
  cutConnection();
  auto feed = startFeed();
  const FeedState& state = feed->value().value();
  EXPECT_EQ(sorted(idsOf(state.items)), sorted(idsOf(madeUpArticles(12))));
  EXPECT_TRUE(state.isOffline);
  // A list taken from the store has no cursor, so there is no next page to ask for.
  EXPECT_FALSE(state.nextCursor.has_value());
}

TEST_F(FeedControllerTest, AnEmptyFirstPageLeavesOnlyTheSavedArticlesInTheLocalCopy) {
  runTask(database.replaceCachedFeed(madeUpArticles(3)));
  // Article 2 is one of the three just cached, and saving it is what must keep it when the empty
  // page replaces the copy.
  runTask(database.saveArticle(madeUpArticles(2).back()));
  answerNextPage({{"items", json::array()}, {"next_cursor", nullptr}});
  auto feed = startFeed();
  const FeedState& state = feed->value().value();
  EXPECT_TRUE(state.items.empty());
  // An empty answer is still an answer: the stored articles are not brought back and the state is
  // not offline.
  EXPECT_FALSE(state.isOffline || state.nextCursor);
  EXPECT_EQ(storedIds(), std::vector<std::int64_t>{2});
}

TEST_F(FeedControllerTest, NextPagesAppendWithoutRepeatsOneAtATimeUntilTheLastPage) {
  auto feed = startFeed();
  const std::vector<Article> first = feed->value().value().items;
  // Leaves out the first load, so that the count below is of next pages alone.
  service().resetRequestCounts();

  auto more = testing::start(feed->loadMore());
  // Checked before the loop runs again: the mark has to be set before the task first waits, or a
  // second call could slip in.
  EXPECT_TRUE(feed->value().value().isLoadingMore);
  runTask(feed->loadMore());  // ignored while a page loads
  ASSERT_TRUE(iterateUntil([&] { return more->done; }));
  rethrowOutcome(more);
  EXPECT_EQ(feedRequests(), 1);
  FeedState state = feed->value().value();
  ASSERT_EQ(state.items.size(), 40u);
  // The 20 articles already listed keep their places, and the new ones come after them.
  EXPECT_TRUE(std::equal(first.begin(), first.end(), state.items.begin(),
                         [](const Article& a, const Article& b) { return a.id == b.id; }));
  EXPECT_TRUE(state.nextCursor && !state.isLoadingMore);
  EXPECT_EQ(feed->lastChange().kind, Kind::appended);
  // The index of the first new article, which is the length of the list before the page arrived.
  EXPECT_EQ(feed->lastChange().appendedFrom, 20u);

  // A page repeating two listed articles and naming a new one twice, without a next cursor.
  json page = {{"items",
                {{{"id", first[5].id}, {"title", "Ripetuto"}},
                 {{"id", 900001}, {"title", "Nuovo uno"}},
                 {{"id", first[6].id}, {"title", "Ripetuto"}},
                 {{"id", 900002}, {"title", "Nuovo due"}},
                 {{"id", 900001}, {"title", "Nuovo uno di nuovo"}}}},
               {"next_cursor", nullptr}};
  answerNextPage(page);
  runTask(feed->loadMore());
  state = feed->value().value();
  // 40 listed and 5 in the page, less 2 already listed and 1 named twice in the page itself, makes
  // 42.
  ASSERT_EQ(state.items.size(), 42u);
  EXPECT_EQ(state.items[40].id, 900001);
  // The first of two entries with the same id wins, so the title is not "Nuovo uno di nuovo".
  EXPECT_EQ(state.items[40].title, "Nuovo uno");
  EXPECT_EQ(state.items[41].id, 900002);
  // A repeated article does not overwrite the listed copy, which keeps its title instead of
  // "Ripetuto".
  EXPECT_EQ(state.items[5].title, first[5].title);
  EXPECT_FALSE(state.nextCursor.has_value());
  EXPECT_EQ(feed->lastChange().appendedFrom, 40u);

  service().resetRequestCounts();
  runTask(feed->loadMore());  // no cursor, no request
  EXPECT_EQ(feedRequests(), 0);
}

TEST_F(FeedControllerTest, CategoriesLoadTheirOwnFirstPageAndOnlyAllArticlesAreStored) {
  auto feed = startFeed();
  const auto all = idsOf(feed->value().value().items);
  bool showedLoading = false;
  // Connected after the first load, so a loading state seen here comes from setCategory. It is
  // over by the time runTask returns, hence the flag that stays set once it was seen.
  feed->signalChanged().connect([&] { showedLoading |= feed->value().isLoading(); });

  runTask(feed->setCategory("Tecnologia"));
  EXPECT_TRUE(showedLoading);
  const FeedState technology = feed->value().value();
  EXPECT_EQ(technology.category, "Tecnologia");
  EXPECT_FALSE(technology.items.empty());
  EXPECT_NE(idsOf(technology.items), all);
  // The category's page was shown but not stored: the local copy still holds the list of all
  // articles.
  EXPECT_EQ(storedIds(), sorted(all));

  service().resetRequestCounts();
  // Choosing the category already shown asks the service for nothing.
  runTask(feed->setCategory("Tecnologia"));
  EXPECT_EQ(feedRequests(), 0);

  // Failing without connection keeps the list and its category, offline.
  cutConnection();
  runTask(feed->setCategory("Sport"));
  // "Sport" never got a list, so the state goes back to the category its articles belong to.
  EXPECT_EQ(feed->value().value().category, "Tecnologia");
  EXPECT_EQ(idsOf(feed->value().value().items), idsOf(technology.items));
  EXPECT_TRUE(feed->value().value().isOffline);

  service().clearFaults();
  runTask(feed->setCategory(std::nullopt));
  EXPECT_FALSE(feed->value().value().category || feed->value().value().isOffline);
  EXPECT_EQ(idsOf(feed->value().value().items), all);
  EXPECT_EQ(storedIds(), sorted(all));
}

TEST_F(FeedControllerTest, ARefreshWithoutConnectionKeepsTheListOrGivesANewError) {
  cutConnection();
  auto feed = startFeed();  // nothing stored: the error
  // An exception_ptr can be read only by rethrowing it. Other exception types give the marker
  // text, which then shows in the failed comparison.
  auto message = [&] {
    try {
      std::rethrow_exception(feed->value().error());
    } catch (const ApiException& error) {
      return error.message();
    } catch (...) {
    }
    return std::string("(not an ApiException)");
  };
  ASSERT_TRUE(feed->value().hasError());
  EXPECT_EQ(message(), kNoConnection);
  int changes = 0;
  feed->signalChanged().connect([&] { ++changes; });
  runTask(feed->refresh());
  ASSERT_TRUE(feed->value().hasError());
  EXPECT_EQ(message(), kNoConnection);
  // The second failure reads the same as the first but must still be announced, and just once: a
  // refresh that starts from an error sends no separate signal for loading.
  EXPECT_EQ(changes, 1);

  service().clearFaults();
  runTask(feed->refresh());
  const FeedState online = feed->value().value();
  EXPECT_EQ(online.items.size(), 20u);
  EXPECT_FALSE(online.isOffline);

  cutConnection();
  runTask(feed->refresh());
  EXPECT_EQ(idsOf(feed->value().value().items), idsOf(online.items));
  // The cursor stays with the list it belongs to, so paging can go on from there.
  EXPECT_EQ(feed->value().value().nextCursor, online.nextCursor);
  EXPECT_TRUE(feed->value().value().isOffline);
  // The articles are the same and just the offline mark changed, so the change is not reported as
  // a new list.
  EXPECT_EQ(feed->lastChange().kind, Kind::status);

  service().clearFaults();
  runTask(feed->refresh());
  EXPECT_FALSE(feed->value().value().isOffline);
}

TEST_F(FeedControllerTest, ReadAndSavedMarksChangeTheListedCopiesInPlace) {
  auto feed = startFeed();
  const FeedState& shown = feed->value().value();
  auto unread = std::find_if(shown.items.begin(), shown.items.end(),
                             [](const Article& article) { return !article.isRead; });
  ASSERT_NE(unread, shown.items.end());
  // The id and the index are copied now because `unread` points into the controller's list, which
  // the calls below change.
  const std::int64_t listedId = unread->id;
  const auto listedAt = static_cast<std::size_t>(unread - shown.items.begin());
  FeedQuery secondPage;
  secondPage.cursor = shown.nextCursor;
  // Fetched past the controller: an article the service knows, from the page after the listed one,
  // that the controller does not list.
  const Article unlisted = runTask(repository.fetchFeed(secondPage)).items.at(0);
  // Gives the article a row in the store, where its read mark is looked up below.
  runTask(database.upsertArticles({unlisted}));
  service().resetRequestCounts();

  auto marking = testing::start(feed->markRead(listedId));
  EXPECT_TRUE(feed->value().value().items[listedAt].isRead);  // at once
  EXPECT_EQ(feed->lastChange().kind, Kind::flags);
  EXPECT_EQ(feed->lastChange().articleId, listedId);
  ASSERT_TRUE(iterateUntil([&] { return marking->done; }));
  rethrowOutcome(marking);

  // An article that is not listed: the list stays, the store and the service learn it.
  int changes = 0;
  feed->signalChanged().connect([&] { ++changes; });
  runTask(feed->markRead(unlisted.id));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(runTask(database.articleById(unlisted.id))->isRead);
  const std::string path = "/articles/" + std::to_string(unlisted.id);
  EXPECT_EQ(service().requestCount("POST", path + "/read"), 1);
  EXPECT_TRUE(service().call("GET", path, nullptr, accessToken).json()["item"]["is_read"]);

  // Takes over a saved state decided elsewhere: the listed copy changes, its read mark stays, and
  // no save request is sent, as the counts at the end check.
  feed->applyFlags(listedId, true);
  EXPECT_TRUE(feed->value().value().items[listedAt].isSaved);
  feed->applyFlags(listedId, false);
  EXPECT_FALSE(feed->value().value().items[listedAt].isSaved);
  EXPECT_TRUE(feed->value().value().items[listedAt].isRead);
  // One signal for each applyFlags; marking the unlisted article added none.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(service().requestCount("POST", "/articles/" + std::to_string(listedId) + "/save"), 0);
  EXPECT_EQ(service().requestCount("DELETE", "/articles/" + std::to_string(listedId) + "/save"), 0);
}

TEST_F(FeedControllerTest, TheUserSetsTheReadStateWithTheCountsAndAFailurePutsItBack) {
  // An account of its own: no mark of the demo account, none left for other tests.
  json session = service().registerAccount("letture@orvane.test");
  const std::string token = session.at("access_token").get<std::string>();
  // Replaces the demo user's tokens from SetUp, so the controller acts for the new account.
  runTask(tokens.save(token, session.at("refresh_token").get<std::string>()));
  auto feed = startFeed();
  auto serviceCounts = [&] { return service().call("GET", "/feed/unread", nullptr, token).json(); };
  // The controller's counts are unset until they first arrive and may lag behind a change, so this
  // waits for them. It compares the total and how many categories there are, not the count of each
  // category.
  auto countsAgree = [&] {
    return iterateUntil([&] {
      const json counts = serviceCounts();
      return feed->unreadCounts() && feed->unreadCounts()->total == counts["total"] &&
             static_cast<int>(feed->unreadCounts()->byCategory.size()) ==
                 static_cast<int>(counts["categories"].size());
    });
  };
  ASSERT_TRUE(countsAgree());
  const std::int64_t total = feed->unreadCounts()->total;
  const std::int64_t id = feed->value().value().items.at(0).id;
  auto readOnService = [&] {
    return service()
        .call("GET", "/articles/" + std::to_string(id), nullptr, token)
        .json()["item"]["is_read"]
        .get<bool>();
  };

  // Read first and unread after: the total goes to total - 1 and then back to `total`, which the
  // checks further down start from.
  for (bool read : {true, false}) {
    SCOPED_TRACE(read);
    runTask(feed->setRead(id, read));
    EXPECT_EQ(feed->value().value().items.at(0).isRead, read);
    EXPECT_EQ(readOnService(), read);
    ASSERT_TRUE(countsAgree());
    EXPECT_EQ(feed->unreadCounts()->total, read ? total - 1 : total);
  }
  // Refused: shown read at once, then unread again, and the failure is raised.
  service().addFault(
      {{"path", "/articles/" + std::to_string(id) + "/read"}, {"method", "POST"}, {"status", 500}});
  EXPECT_THROW(runTask(feed->setRead(id, true)), ApiException);
  EXPECT_FALSE(feed->value().value().items.at(0).isRead);
  // Read without waiting: the count has to be put back together with the mark.
  EXPECT_EQ(feed->unreadCounts()->total, total);

  // All of one category, up to its newest listed article; a refusal first.
  runTask(feed->setCategory("Tecnologia"));
  auto readFlags = [&] {
    std::vector<bool> flags;
    for (const Article& article : feed->value().value().items) flags.push_back(article.isRead);
    return flags;
  };
  const std::vector<bool> before = readFlags();
  ASSERT_FALSE(before.empty());
  service().addFault({{"path", "/feed/read"}, {"method", "POST"}, {"status", 500}});
  // The refusal is used up here, so the same call below goes through.
  EXPECT_THROW(runTask(feed->markAllRead()), ApiException);
  EXPECT_EQ(readFlags(), before);
  EXPECT_EQ(feed->unreadCounts()->total, total);

  runTask(feed->markAllRead());
  EXPECT_EQ(readFlags(), std::vector<bool>(before.size(), true));
  ASSERT_TRUE(countsAgree());
  // A category with nothing unread is missing from the map instead of standing there with 0.
  EXPECT_EQ(feed->unreadCounts()->byCategory.count("Tecnologia"), 0u);
  EXPECT_GT(feed->unreadCounts()->total, 0);  // the other categories
  // Asks for up to 100 articles, more than the 20 of a listed page, to see that the service marked
  // those the controller never showed too.
  const json filed =
      service().call("GET", "/feed?category=Tecnologia&limit=100", nullptr, token).json();
  for (const json& item : filed["items"]) EXPECT_EQ(item["is_read"], true) << item["id"];
}

TEST_F(FeedControllerTest, ANextPageArrivingAfterANewListIsDropped) {
  struct Case {
    const char* name;
    std::function<Task<void>(FeedController&)> newList;
    std::optional<std::string> category;
  };
  const Case cases[] = {
      {"refresh", [](FeedController& feed) { return feed.refresh(); }, std::nullopt},
      {"category", [](FeedController& feed) { return feed.setCategory("Tecnologia"); },
       "Tecnologia"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto feed = startFeed();
    // Makes the count of 1 awaited below mean the next page's request and not the first load.
    service().resetRequestCounts();
    // The next page's answer is held back until the new list is shown.
    service().addFault({{"path", "/feed"}, {"hold", true}});
    auto more = testing::start(feed->loadMore());
    // The held request must have reached the service before the new list is asked for, or the hold
    // could catch the new list's request instead.
    ASSERT_TRUE(iterateUntil([&] { return feedRequests() == 1; }));
    runTask(c.newList(*feed));
    // A copy, since the late page arrives afterwards and the state is compared with this one.
    const FeedState fresh = feed->value().value();
    service().releaseHeld();
    ASSERT_TRUE(iterateUntil([&] { return more->done; }));
    // Dropping the page is no failure: the overtaken loadMore ends without an exception.
    rethrowOutcome(more);
    const FeedState& state = feed->value().value();
    EXPECT_EQ(idsOf(state.items), idsOf(fresh.items));
    // An appended page would have made it 40.
    EXPECT_EQ(state.items.size(), 20u);
    EXPECT_EQ(state.category, c.category);
    EXPECT_FALSE(state.isLoadingMore);
    // The late page announces nothing, so the last change is still the new list.
    EXPECT_EQ(feed->lastChange().kind, Kind::replaced);
  }
}

TEST_F(FeedControllerTest, AnUnreadablePageFailsLikeABadAnswerAndLeavesAUsableState) {
  // Valid JSON with text where the list of articles belongs, so it is the reading of the page that
  // fails and not the connection.
  const json unreadable = {{"items", "non una lista"}};
  answerNextPage(unreadable);
  auto failed = startFeed();
  // Nothing is stored yet, so there is no list to fall back on and the error itself is shown.
  ASSERT_TRUE(failed->value().hasError());
  EXPECT_EQ(apiMessageOr(failed->value().error(), "(not an ApiException)"),
            "Il server ha risposto con un contenuto inatteso.");

  struct Case {
    const char* name;
    std::function<Task<void>(FeedController&)> operation;
    bool offline;  // the list shown again, marked offline
  };
  const Case cases[] = {
      {"refresh", [](FeedController& feed) { return feed.refresh(); }, true},
      {"category", [](FeedController& feed) { return feed.setCategory("Sport"); }, true},
      {"next page", [](FeedController& feed) { return feed.loadMore(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new controller for each case, so the offline mark left by one does not reach the next.
    auto feed = startFeed();
    const FeedState before = feed->value().value();
    // Placed after the first load, so that the operation under test meets the bad answer.
    answerNextPage(unreadable);
    EXPECT_NO_THROW(runTask(c.operation(*feed)));
    const FeedState& state = feed->value().value();
    EXPECT_EQ(idsOf(state.items), idsOf(before.items));
    EXPECT_EQ(state.nextCursor, before.nextCursor);
    // For "Sport" this means the state went back to all articles, the list that is still shown.
    EXPECT_FALSE(state.category || state.isLoadingMore);
    // A failed refresh or category change leaves an old list in place of the one asked for and
    // marks it offline. A failed next page leaves the list as current as it was.
    EXPECT_EQ(state.isOffline, c.offline);
  }
}

}  // namespace
}  // namespace orvane
