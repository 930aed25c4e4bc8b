// Each account's own store file: nothing of one account reaches another, the device's single
// file of earlier versions and the values its preferences kept go to the first account that
// opens its store, and every account finds its copy whole in the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/db/account_stores.h"
#include "core/service_container.h"
#include "core/utils/preferences_store.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::iterateUntil;
using testing::runTask;

// The same key names a value in the preferences and, after the takeover, in the account's store.
constexpr const char* kBriefingKey = "orvane.last_briefing";
constexpr const char* kScaleKey = "orvane.reader_text_scale";

// Leaves the publication time unset, so the feed orders these articles by higher id first: 1 and 2
// come back as 2, 1.
Article article(std::int64_t id) {
  Article made;
  made.id = id;
  made.title = "Articolo " + std::to_string(id);
  made.url = "https://example.it/" + std::to_string(id);
  return made;
}

std::vector<std::int64_t> savedIds(AppDatabase& store) {
  std::vector<std::int64_t> ids;
  for (const Article& saved : runTask(store.localSavedArticles())) ids.push_back(saved.id);
  return ids;
}

std::vector<std::int64_t> feedIds(AppDatabase& store) {
  std::vector<std::int64_t> ids;
  for (const Article& cached : runTask(store.cachedFeed())) ids.push_back(cached.id);
  return ids;
}

class AccountStoresTest : public ::testing::Test {
 protected:
  // A run of the program: its preferences and its accounts' stores.
  struct Run {
    // Two runs on the same folder stand for a restart. The first must be destroyed before the
    // second is built, so that its files are closed.
    explicit Run(const fs::path& folder)
        : preferences(runTask(PreferencesStore::open(folder / "preferences.json"))),
          services(ServiceContainer::Overrides{.preferences = preferences}),
          stores(services, folder) {}

    // The order of these members matters: the services are built from the preferences and the
    // stores from the services, and destruction goes the other way round.
    std::shared_ptr<PreferencesStore> preferences;
    ServiceContainer services;
    AccountStores stores;
  };

  testing::TempDir folder;
};

TEST_F(AccountStoresTest, TheFirstAccountTakesTheSingleFileOverAndNoAccountSeesAnother) {
  {
    // The block closes this database before a run opens the folder and takes the file over.
    AppDatabase single(folder / AppDatabase::kSingleFileName);
    runTask(single.replaceCachedFeed({article(1), article(2)}));
    runTask(single.saveArticle(article(1)));
  }
  {
    auto preferences = runTask(PreferencesStore::open(folder / "preferences.json"));
    // The briefing is stored as text that happens to be JSON. It must arrive in the account's
    // store as that same string, not parsed into an object.
    runTask(preferences->setString(kBriefingKey, R"({"id": 4, "title": "Il briefing"})"));
    runTask(preferences->setDouble(kScaleKey, 1.3));
  }
  {
    Run run(folder.path());
    // Opening a store for the first time is what triggers the takeover, so account 7 must be asked
    // for before account 8.
    AppDatabase& first = run.stores.of(7);
    EXPECT_EQ(savedIds(first), std::vector<std::int64_t>{1});
    EXPECT_EQ(feedIds(first), (std::vector<std::int64_t>{2, 1}));
    EXPECT_FALSE(fs::exists(folder / AppDatabase::kSingleFileName));
    EXPECT_TRUE(fs::exists(folder / "orvane-7.sqlite"));
    EXPECT_EQ(runTask(first.keptValue(kBriefingKey)), R"({"id": 4, "title": "Il briefing"})");
    EXPECT_EQ(runTask(first.keptValue(kScaleKey)), 1.3);
    // Kept once: the preferences forget them.
    EXPECT_TRUE(iterateUntil([&] {
      // The old values are removed some time after the store has opened, so the test runs the loop
      // until both are gone instead of checking once.
      return !run.preferences->getString(kBriefingKey) && !run.preferences->getDouble(kScaleKey);
    }));

    AppDatabase& second = run.stores.of(8);
    // Asking again for an account gives the same object, not a second database on the same file.
    EXPECT_EQ(&run.stores.of(8), &second);
    EXPECT_TRUE(savedIds(second).empty());
    EXPECT_TRUE(feedIds(second).empty());
    // Looks the article up by id, which would also find a cached row that is in neither list.
    EXPECT_FALSE(runTask(second.articleById(1)));
    EXPECT_FALSE(runTask(second.keptValue(kBriefingKey)));
    // Now the other direction: what account 8 writes must not appear in account 7.
    runTask(second.saveArticle(article(3)));
    runTask(second.keepValue(kBriefingKey, {{"id", 5}}));
    EXPECT_FALSE(runTask(first.articleById(3)));
    EXPECT_EQ(savedIds(first), std::vector<std::int64_t>{1});
  }

  // The next run: each account's copy is there, whole, and still apart.
  Run next(folder.path());
  // The takeover must not happen again or be undone: account 7 still has the articles of the
  // single file, and account 8 has only what it stored itself.
  EXPECT_EQ(savedIds(next.stores.of(7)), std::vector<std::int64_t>{1});
  EXPECT_EQ(feedIds(next.stores.of(7)), (std::vector<std::int64_t>{2, 1}));
  EXPECT_EQ(savedIds(next.stores.of(8)), std::vector<std::int64_t>{3});
  // This value was kept as an object and comes back as one, unlike the briefing text taken over
  // from the preferences.
  EXPECT_EQ(runTask(next.stores.of(8).keptValue(kBriefingKey)), (nlohmann::json{{"id", 5}}));
  // An account first seen in a later run starts empty, as the single file has already gone to
  // account 7.
  EXPECT_TRUE(savedIds(next.stores.of(9)).empty());
}

TEST_F(AccountStoresTest, WithoutAFolderEveryStoreFails) {
  auto preferences = runTask(PreferencesStore::open(folder / "preferences.json"));
  ServiceContainer services(ServiceContainer::Overrides{.preferences = preferences});
  // Without a folder the stores can still be built. The lack of one shows as a DatabaseError when
  // a store is used, and as no path.
  AccountStores none(services, std::nullopt);
  EXPECT_THROW(runTask(none.of(7).localSavedArticles()), DatabaseError);
  EXPECT_FALSE(none.pathOf(7));
  AccountStores stores(services, folder.path());
  // The path follows from the folder and the account id alone; no store has been opened here.
  EXPECT_EQ(stores.pathOf(7), folder / "orvane-7.sqlite");
}

}  // namespace
}  // namespace orvane
