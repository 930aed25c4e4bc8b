// Two accounts signing in one after the other in one run, against the local news service:
// each account's feed copy, saved list and briefing stay its own, and the first account finds
// them whole when it signs in again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/auth/auth_controller.h"
#include "core/db/account_stores.h"
#include "features/briefing/briefing_cache.h"
#include "features/feed/feed_controller.h"
#include "features/home/per_user_state.h"
#include "features/saved/saved_controller.h"
#include "support/app_window_test.h"
#include "support/article_ids.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using testing::idsOf;
using testing::iterateUntil;
using testing::runTask;

class AccountCopiesTest : public testing::OwnHomeAppWindowTest {
 protected:
  // Signs `email` in with nothing of the previous user's holders left, as the shell does.
  void signIn(const std::string& email) {
    runTask(auth().login(email, "una-password-di-prova"));
    services->get<PerUserState>().discardAll();
  }
  void signOut() { runTask(auth().logout()); }

  AuthController& auth() { return services->get<AuthController>(); }
  AppDatabase& store() { return services->get<AccountStores>().current(); }
};

TEST_F(AccountCopiesTest, NeitherAccountSeesTheOthersCopyAndEachFindsItsOwnAgain) {
  ASSERT_EQ(AppDatabase::defaultPath()->parent_path(), home());
  service.registerAccount("primo@orvane.test");
  service.registerAccount("secondo@orvane.test");

  signIn("primo@orvane.test");
  FeedController& feed = services->get<FeedController>();
  ASSERT_TRUE(iterateUntil([&] { return !feed.value().isLoading(); }));
  const std::vector<Article> page = feed.value().value().items;
  ASSERT_GE(page.size(), 2u);
  SavedController& saved = services->get<SavedController>();
  ASSERT_TRUE(iterateUntil([&] { return !saved.value().isLoading(); }));
  runTask(saved.save(page[0]));
  runTask(saved.save(page[1]));
  const Briefing briefing{.id = 31, .title = "Il briefing del primo"};
  runTask(BriefingCache(*services).save(briefing));
  std::vector<std::int64_t> savedCopy;
  ASSERT_TRUE(iterateUntil([&] {
    savedCopy = idsOf(runTask(store().localSavedArticles()));
    return savedCopy.size() == 2;
  }));
  const std::vector<std::int64_t> feedCopy = idsOf(runTask(store().cachedFeed()));
  ASSERT_FALSE(feedCopy.empty());
  signOut();
  // Nobody signed in: no copy at all.
  EXPECT_THROW(runTask(store().cachedFeed()), DatabaseError);

  signIn("secondo@orvane.test");
  EXPECT_TRUE(runTask(store().cachedFeed()).empty());
  EXPECT_TRUE(runTask(store().localSavedArticles()).empty());
  EXPECT_FALSE(runTask(store().articleById(page[0].id)));
  EXPECT_FALSE(runTask(BriefingCache(*services).load()));
  SavedController& secondSaved = services->get<SavedController>();
  ASSERT_TRUE(iterateUntil([&] { return !secondSaved.value().isLoading(); }));
  EXPECT_TRUE(secondSaved.value().value().items.empty());
  signOut();

  signIn("primo@orvane.test");
  EXPECT_EQ(idsOf(runTask(store().localSavedArticles())), savedCopy);
  EXPECT_EQ(idsOf(runTask(store().cachedFeed())), feedCopy);
  EXPECT_EQ(runTask(BriefingCache(*services).load()), briefing);
}

}  // namespace
}  // namespace orvane
