// The saved-articles holder against the local news service, with a real store in a
// temporary folder: the service's list and its local copy, the offline fallbacks, save
// and remove with the feed's flags, refusals that change nothing, and paging.
#include "features/saved/saved_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/token_storage.h"
#include "core/db/app_database.h"
#include "features/article/article_repository.h"
#include "features/feed/feed_controller.h"
#include "features/feed/feed_repository.h"
#include "features/saved/saved_repository.h"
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

// The text an ApiException carries when a request gets no answer at all. A request the service
// refuses carries the service's own message instead, as the case table further down shows.
const std::string kNoConnection = "Impossibile contattare il server. Controlla la connessione.";

// One local service runs for the whole suite, while each test has its own account, temporary
// folder, store and repositories, so nothing saved by one test shows up in the next. The helpers
// act on three places that can disagree: the service's list through direct calls, the local list
// through the database, and the list shown by a SavedController. Tests make them differ on purpose
// and then check which one the controller went by.
class SavedControllerTest : public ::testing::Test {
 protected:
  // The service has to be up before a fixture object is built, because the initializer of api
  // already asks it for its base URL. googletest runs this step before constructing the first
  // test.
  static void SetUpTestSuite() { service_ = std::make_unique<testing::LocalService>(); }
  static void TearDownTestSuite() { service_.reset(); }

  void SetUp() override {
    // The service outlives each test, and a fault added with times 0 stays until it is cleared, so
    // one left by an earlier test would break the requests below.
    service().clearFaults();
    // A user of its own, who has saved nothing yet.
    static std::atomic<int> users = 0;
    // The counter goes on across tests: the first registers saved1, the second saved2. The service
    // keeps its accounts for the whole suite, so a repeated name would meet an existing one.
    json session = service().registerAccount("saved" + std::to_string(++users) + "@orvane.test");
    accessToken = session.at("access_token").get<std::string>();
    // The tokens go in before the feed is fetched, since api takes them from this storage to sign
    // its requests.
    runTask(tokens.save(accessToken, session.at("refresh_token").get<std::string>()));
    feedPage = runTask(repository.fetchFeed()).items;
  }

  static testing::LocalService& service() { return *service_; }

  // Saved on the service only, as another device would; the newest last.
  void saveElsewhere(const std::vector<std::int64_t>& articleIds) {
    // Saved one by one in the given order, so {2, 1, 0} ends with 0 as the newest and the service
    // lists 0, 1, 2. A failed ASSERT leaves just this helper; the calling test goes on.
    for (std::int64_t id : articleIds) {
      ASSERT_EQ(service()
                    .call("POST", "/articles/" + std::to_string(id) + "/save", nullptr, accessToken)
                    .status,
                204);
    }
  }

  // Goes past the controller and the store, so both still hold the article until a refresh tells
  // them otherwise.
  void unsaveElsewhere(std::int64_t id) {
    ASSERT_EQ(service()
                  .call("DELETE", "/articles/" + std::to_string(id) + "/save", nullptr, accessToken)
                  .status,
              204);
  }

  // The next saved-list answer is this one page.
  void serveSavedPage(const std::vector<std::int64_t>& articleIds, const json& nextCursor) {
    // The items are the service's own JSON for each article, so the controller parses real data
    // and just the choice of articles and the cursor are made up. A null cursor ends the list; a
    // string such as "more" says that further pages exist.
    json items = json::array();
    for (std::int64_t id : articleIds) {
      items.push_back(service()
                          .call("GET", "/articles/" + std::to_string(id), nullptr, accessToken)
                          .json()["item"]);
    }
    const json page{{"items", items}, {"next_cursor", nextCursor}};
    // Without a times entry the fault answers one request and is then used up; the request after
    // it reaches the real list.
    service().addFault({{"path", "/saved"},
                        {"status", 200},
                        {"envelope", false},
                        {"content_type", "application/json"},
                        {"body", page.dump()}});
  }

  std::unique_ptr<SavedController> startSaved(AppDatabase& store) {
    // The controller begins its first load by itself, so faults and saved articles must be in
    // place before this call. It holds references to the fixture's members and must be gone before
    // they are.
    auto saved = std::make_unique<SavedController>(savedRepository, articles, store,
                                                   [this](std::int64_t id, bool isSaved) {
                                                     // Most tests make no feed, hence the check. The
                                                     // pointer is read at the time of the call, not when
                                                     // the controller is built.
                                                     if (feed) feed->applyFlags(id, isSaved);
                                                   });
    // EXPECT rather than ASSERT, because googletest's fatal checks cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(iterateUntil([&] { return !saved->value().isLoading(); }));
    return saved;
  }
  std::unique_ptr<SavedController> startSaved() { return startSaved(database); }

  // Every saved-list request fails as if the network were down.
  void cutConnection(const char* path = "/saved") {
    // The connection is dropped without an answer. With times 0 the fault has no limit and holds
    // until clearFaults, so retries and later refreshes fail too.
    service().addFault({{"path", path}, {"drop", true}, {"times", 0}});
  }
  // Read from the store and not from the controller, so it shows what an offline start would have
  // to work with.
  std::vector<std::int64_t> localIds() { return idsOf(runTask(database.localSavedArticles())); }
  // Local order is not fixed for articles saved within the same second, so tests that care about
  // which articles are there compare sorted lists.
  std::vector<std::int64_t> sortedLocalIds() {
    std::vector<std::int64_t> local = localIds();
    std::sort(local.begin(), local.end());
    return local;
  }
  // The outer value is the state of the load and the inner one its data, so a load must have
  // finished first; startSaved waits for that.
  const SavedState& state(SavedController& saved) { return saved.value().value(); }

  // The order of these members matters: each is built from those above it and destroyed before
  // them. The database closes before its folder is removed, and the feed goes before the
  // repositories and the store it refers to.
  testing::TempDir folder;
  AppDatabase database{folder / "orvane.sqlite"};
  TokenStorage tokens{std::shared_ptr<engine::SecureStorage>()};
  ApiClient api{ApiClient::serviceConfig(service().baseUrl()), tokens};
  FeedRepository repository{api};
  ArticleRepository articles{api};
  SavedRepository savedRepository{api};
  // Null unless a test creates it; startSaved's callback then passes the saved flags on to it.
  std::unique_ptr<FeedController> feed;
  std::vector<Article> feedPage;  // the user's first feed page
  std::string accessToken;

 private:
  static std::unique_ptr<testing::LocalService> service_;
};

std::unique_ptr<testing::LocalService> SavedControllerTest::service_;

TEST_F(SavedControllerTest, TheServicesListIsShownAndKeptLocallyForOfflineUse) {
  saveElsewhere({feedPage[2].id, feedPage[1].id, feedPage[0].id});
  const std::vector<std::int64_t> newestFirst{feedPage[0].id, feedPage[1].id, feedPage[2].id};
  {
    // The controller lives in this block alone. The one started later without connection therefore
    // has nothing in memory to fall back on, and its list must come from the store.
    auto saved = startSaved();
    EXPECT_EQ(idsOf(state(*saved).items), newestFirst);
    EXPECT_FALSE(state(*saved).isOffline || state(*saved).nextCursor);
    for (const Article& article : state(*saved).items) EXPECT_TRUE(article.isSaved);
    // The local copy is written after the list is already shown, so it has to be waited for.
    ASSERT_TRUE(iterateUntil([&] { return localIds().size() == 3; }));
    // Each kept whole: the full text the list's items lack is fetched for the local copy.
    ASSERT_TRUE(std::any_of(feedPage.begin(), feedPage.begin() + 3,
                            [](const Article& article) { return article.hasContent; }));
    // Goes on until no article is missing or lacks a text it is known to have. An article with
    // hasContent false counts as complete, which is why the check above makes sure that at least
    // one of the three has a text to fetch.
    ASSERT_TRUE(iterateUntil([&] {
      std::vector<std::int64_t> local = localIds();
      return std::none_of(local.begin(), local.end(), [&](std::int64_t id) {
        std::optional<Article> stored = runTask(database.articleById(id));
        return !stored || (stored->hasContent && !stored->content);
      });
    }));
  }

  // Without connection: the local copy, marked offline.
  cutConnection();
  // A new controller on the same store, as after a restart of the program.
  auto offline = startSaved();
  EXPECT_TRUE(state(*offline).isOffline);
  std::vector<std::int64_t> shown = idsOf(state(*offline).items);
  std::sort(shown.begin(), shown.end());
  std::vector<std::int64_t> expected = newestFirst;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected);

  // A store that cannot be opened either: the empty list, still offline and no error.
  std::ofstream(folder / "not-a-folder") << "x";
  // A path below a plain file can be neither opened nor created, whatever rights the test runs
  // with, so this store fails on every machine.
  AppDatabase unreadable{folder / "not-a-folder" / "orvane.sqlite"};
  auto empty = startSaved(unreadable);
  EXPECT_TRUE(state(*empty).items.empty());
  EXPECT_TRUE(state(*empty).isOffline);
}

TEST_F(SavedControllerTest, SaveAndRemoveChangeTheListTheStoreAndTheFeedWithoutReloadingIt) {
  feed = std::make_unique<FeedController>(repository, articles, database);
  // The feed must have its items before the saves, or there would be no flags to change and
  // feedFlag would report the articles as missing.
  ASSERT_TRUE(iterateUntil([&] { return feed->value().hasData(); }));
  auto saved = startSaved();
  ASSERT_TRUE(state(*saved).items.empty());
  // Reset after both first loads, so the zero counts at the end of the test cover the saves and
  // the removal alone.
  service().resetRequestCounts();
  // An article missing from the feed is reported as a failure of its own, so that it is not
  // mistaken for one whose flag is off.
  auto feedFlag = [&](std::int64_t id) {
    for (const Article& article : feed->value().value().items) {
      if (article.id == id) return article.isSaved;
    }
    ADD_FAILURE() << id << " is not in the feed";
    return false;
  };
  const Article& first = feedPage[0];
  const Article& second = feedPage[1];

  runTask(saved->save(first));
  runTask(saved->save(second));
  EXPECT_EQ(idsOf(state(*saved).items), (std::vector<std::int64_t>{second.id, first.id}));
  EXPECT_TRUE(state(*saved).items.front().isSaved);
  EXPECT_TRUE(feedFlag(first.id) && feedFlag(second.id));
  // Saving again moves the article to the front instead of listing it twice.
  runTask(saved->save(first));
  EXPECT_EQ(idsOf(state(*saved).items), (std::vector<std::int64_t>{first.id, second.id}));
  // Saved within the same second, the local list may have them in either order.
  std::vector<std::int64_t> local = localIds();
  const std::vector<std::int64_t> swapped{second.id, first.id};
  // The store is read without waiting: by the time save returns, the local list has changed too.
  // That differs from the copy made after a load, which comes later.
  EXPECT_TRUE(local == idsOf(state(*saved).items) || local == swapped);

  runTask(saved->unsave(first.id));
  EXPECT_EQ(idsOf(state(*saved).items), std::vector<std::int64_t>{second.id});
  EXPECT_FALSE(feedFlag(first.id));
  EXPECT_TRUE(feedFlag(second.id));
  // With a single article left the order no longer matters, so the local list can be compared
  // exactly.
  EXPECT_EQ(localIds(), std::vector<std::int64_t>{second.id});
  EXPECT_EQ(service().requestCount("GET", "/feed"), 0);
  EXPECT_EQ(service().requestCount("GET", "/saved"), 0);
}

TEST_F(SavedControllerTest, ARefusedOrUnreachableChangeIsRaisedAndChangesNothing) {
  feed = std::make_unique<FeedController>(repository, articles, database);
  ASSERT_TRUE(iterateUntil([&] { return feed->value().hasData(); }));
  auto saved = startSaved();
  runTask(saved->save(feedPage[0]));
  const std::string kept = "/articles/" + std::to_string(feedPage[0].id) + "/save";
  const std::string other = "/articles/" + std::to_string(feedPage[1].id) + "/save";
  // The change is a function and not a ready task, so its request is made after the case's fault
  // has been added.
  struct Case {
    const char* name;
    json fault;
    std::function<Task<void>()> change;
    std::string message;
  };
  // The two cases start from the same state, article 0 saved and article 1 not. Each tries to
  // alter one of them and must fail, so a single set of checks after the change fits both.
  const Case cases[] = {
      {"remove refused",
       {{"path", kept}, {"method", "DELETE"}, {"status", 502}, {"message", "Servizio in panne."}},
       [&] { return saved->unsave(feedPage[0].id); },
       "Servizio in panne."},
      {"save without connection",
       {{"path", other}, {"method", "POST"}, {"drop", true}, {"times", 0}},
       [&] { return saved->save(feedPage[1]); },
       kNoConnection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service().addFault(c.fault);
    int changes = 0;
    // Counts every change signal during the attempt. Zero means the list did not even change for a
    // moment and then go back.
    sigc::connection counted = saved->signalChanged().connect([&] { ++changes; });
    try {
      runTask(c.change());
      ADD_FAILURE() << "no failure";
    } catch (const ApiException& failure) {
      EXPECT_EQ(failure.message(), c.message);
    }
    // Disconnected within the same round, because the handler refers to a counter that ends with
    // it.
    counted.disconnect();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(idsOf(state(*saved).items), std::vector<std::int64_t>{feedPage[0].id});
    EXPECT_EQ(localIds(), std::vector<std::int64_t>{feedPage[0].id});
    EXPECT_TRUE(feed->value().value().items[0].isSaved);
    EXPECT_FALSE(feed->value().value().items[1].isSaved);
    // The dropped connection has no limit of its own, so faults are cleared before another case
    // runs.
    service().clearFaults();
  }
}

TEST_F(SavedControllerTest, ARefreshWithoutConnectionKeepsTheListWhenTheLocalOneIsEmpty) {
  saveElsewhere({feedPage[1].id, feedPage[0].id});
  auto saved = startSaved();
  // The local copy must be complete before articles are taken out of it; a copy still being
  // written could put them back.
  ASSERT_TRUE(iterateUntil([&] { return localIds().size() == 2; }));
  cutConnection();

  // A local list: it replaces the one shown.
  runTask(database.unsaveArticle(feedPage[0].id));
  // The removal touched the store alone and the controller still shows both articles, so a list of
  // one proves that it was read from the local copy.
  runTask(saved->refresh());
  EXPECT_EQ(idsOf(state(*saved).items), std::vector<std::int64_t>{feedPage[1].id});
  EXPECT_TRUE(state(*saved).isOffline);

  // An empty local list: the list shown stays, marked offline.
  service().clearFaults();
  // Both articles are still saved on the service, so this refresh brings back the one removed
  // locally and ends the offline state.
  runTask(saved->refresh());
  ASSERT_FALSE(state(*saved).isOffline);
  ASSERT_TRUE(iterateUntil([&] { return localIds().size() == 2; }));  // kept locally again
  cutConnection();
  runTask(database.unsaveArticle(feedPage[0].id));
  runTask(database.unsaveArticle(feedPage[1].id));
  // The store now lists nothing while the controller shows two articles. Falling back to the local
  // list here would empty the screen just because the connection failed.
  runTask(saved->refresh());
  EXPECT_EQ(idsOf(state(*saved).items),
            (std::vector<std::int64_t>{feedPage[0].id, feedPage[1].id}));
  EXPECT_TRUE(state(*saved).isOffline);
}

TEST_F(SavedControllerTest, OnlyTheWholeListReadDropsWhatWasRemovedElsewhere) {
  auto saved = startSaved();
  const std::int64_t kept = feedPage[0].id;
  const std::int64_t removed = feedPage[1].id;
  const std::int64_t added = feedPage[2].id;
  runTask(saved->save(feedPage[0]));
  runTask(saved->save(feedPage[1]));
  // From here the service lists kept and added, while the controller and the store still list kept
  // and removed.
  unsaveElsewhere(removed);
  saveElsewhere({added});
  auto sorted = [](std::vector<std::int64_t> list) {
    std::sort(list.begin(), list.end());
    return list;
  };

  // A first page with more to come: the local list only gains.
  serveSavedPage({added}, "more");
  // The page holds added alone, but its cursor says there is more. An article missing from it may
  // be on a later page, so the local list goes from two to three and loses none.
  runTask(saved->refresh());
  ASSERT_TRUE(state(*saved).nextCursor);
  ASSERT_TRUE(iterateUntil([&] { return localIds().size() == 3; }));
  EXPECT_EQ(sortedLocalIds(), sorted({kept, removed, added}));
  // Its next page fails: nothing is dropped either.
  cutConnection();
  // The failure is not raised to the caller: runTask returns normally and the local list is as
  // before.
  runTask(saved->loadMore());
  EXPECT_EQ(sortedLocalIds(), sorted({kept, removed, added}));
  service().clearFaults();

  // The whole list: the article removed elsewhere leaves the local list; its row stays.
  runTask(saved->refresh());
  ASSERT_FALSE(state(*saved).nextCursor);
  ASSERT_TRUE(iterateUntil([&] { return localIds().size() == 2; }));
  EXPECT_EQ(sortedLocalIds(), sorted({kept, added}));
  // The stored article remains with its saved flag off; leaving the local list does not delete it.
  std::optional<Article> row = runTask(database.articleById(removed));
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->isSaved);

  cutConnection();
  // Offline again, the controller shows the corrected local list, so the article removed elsewhere
  // does not return.
  runTask(saved->refresh());
  EXPECT_TRUE(state(*saved).isOffline);
  EXPECT_EQ(sorted(idsOf(state(*saved).items)), sorted({kept, added}));
}

TEST_F(SavedControllerTest, MoreThanOnePageIsReachedOnePageAtATimeWithoutRepeats) {
  std::vector<std::int64_t> sixty;
  FeedQuery next;
  while (sixty.size() < 60) {
    FeedPage page = runTask(repository.fetchFeed(next));
    for (const Article& article : page.items) sixty.push_back(article.id);
    // Without a cursor the next round would ask for the first page again and collect the same
    // articles twice.
    ASSERT_TRUE(page.nextCursor);
    next.cursor = page.nextCursor;
  }
  // Feed pages need not add up to sixty, so the surplus is cut. Sixty is more than the fifty of
  // one saved page and leaves ten for the second.
  sixty.resize(60);
  ASSERT_EQ(sixty.size(), 60u);
  saveElsewhere(sixty);
  auto saved = startSaved();
  EXPECT_EQ(state(*saved).items.size(), 50u);
  ASSERT_TRUE(state(*saved).nextCursor);
  service().resetRequestCounts();

  // A second call while the page loads sends nothing.
  auto first = testing::start(saved->loadMore());
  EXPECT_TRUE(state(*saved).isLoadingMore);
  runTask(saved->loadMore());
  ASSERT_TRUE(iterateUntil([&] { return first->done; }));
  EXPECT_EQ(service().requestCount("GET", "/saved"), 1);
  std::vector<std::int64_t> all = idsOf(state(*saved).items);
  std::vector<std::int64_t> reached = all;
  std::sort(reached.begin(), reached.end());
  std::sort(sixty.begin(), sixty.end());
  // Both lists are sorted and hold sixty ids, so equality rules out gaps as well as repeats.
  EXPECT_EQ(reached, sixty);  // each once
  EXPECT_FALSE(state(*saved).nextCursor || state(*saved).isLoadingMore);
  runTask(saved->loadMore());  // the last page: nothing more to ask for
  EXPECT_EQ(service().requestCount("GET", "/saved"), 1);

  // A next page that repeats a listed article adds only the others.
  runTask(saved->refresh());
  ASSERT_EQ(state(*saved).items.size(), 50u);
  // After the refresh the first fifty are listed again. all.front() is among them and all.back(),
  // the sixtieth, is not, so this page adds one article: 50 + 1 = 51.
  serveSavedPage({all.front(), all.back()}, nullptr);
  runTask(saved->loadMore());
  EXPECT_EQ(state(*saved).items.size(), 51u);
  EXPECT_EQ(state(*saved).items.back().id, all.back());
}

}  // namespace
}  // namespace orvane
