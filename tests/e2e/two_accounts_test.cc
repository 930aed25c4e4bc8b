// Two accounts on one machine, in the real bundle driven from outside: the first saves two
// articles and reads its briefing, signs out, and the second signs in; online and then without
// the service, the second never sees the first's saved list, feed copy or briefing, and the
// first's copy stays whole in its own store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/db/account_stores.h"
#include "e2e/bundle_driver.h"
#include "features/briefing/briefing_cache.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "una-password-di-prova";

struct Account {
  std::string email;
  std::string token;
  std::int64_t id;
};

Account registered(LocalService& service, const std::string& email) {
  const nlohmann::json answer = service.registerAccount(email);
  return {email, answer.at("access_token").get<std::string>(),
          answer.at("user").at("id").get<std::int64_t>()};
}

TEST(TwoAccountsTest, NeitherAccountSeesTheOthersCopyOnlineOrOffline) {
  LocalService service;
  const Account first = registered(service, "primo.e2e@orvane.test");
  const Account second = registered(service, "secondo.e2e@orvane.test");
  // The first saves two articles and has today's briefing; the second follows no source, so
  // that nothing of the first's feed can be its own.
  const std::vector<std::string> savedRows = saveNewestArticles(service, first.token, 2);
  std::vector<std::string> cards;
  for (const std::string& row : savedRows) cards.push_back("article_" + row.substr(6));
  ASSERT_EQ(service.call("POST", "/briefings/today", nullptr, first.token).status, 200);
  removeSources(service, second.token);

  TempDir dir;
  for (const char* folder : {"online", "offline"}) std::filesystem::create_directory(dir / folder);
  const auto environment = bundleEnvironment(service, dir / "home");
  auto showsAny = [](const BundleDriver& orvane, const std::vector<std::string>& names) {
    for (const auto& name : names) {
      if (orvane.shows(name)) return true;
    }
    return false;
  };
  {
    BundleDriver orvane(dir / "online", environment);
    ASSERT_FALSE(orvane.window().empty()) << orvane.process().standardError();
    ASSERT_TRUE(orvane.signIn(first.email, kPassword)) << orvane.process().standardOutput();
    ASSERT_TRUE(iterateUntil([&] { return orvane.shows("featured_article"); }, 20s));
    ASSERT_TRUE(iterateUntil([&] { return orvane.shows("briefing_today_card"); }, 20s));
    ASSERT_EQ(orvane.tabTo([](const std::string& name) { return name == "briefing_today_card"; }),
              "briefing_today_card")
        << orvane.focused();
    orvane.key("Return");
    ASSERT_TRUE(iterateUntil([&] { return orvane.shows("briefing_content"); }, 20s));
    orvane.key("Escape");
    orvane.key("ctrl+3");
    ASSERT_TRUE(
        iterateUntil([&] { return orvane.shows(savedRows[0]) && orvane.shows(savedRows[1]); }));
    ASSERT_TRUE(storeHoldsSaved(dir / "home", first.id, 2));

    // "Esci" from the account menu, then the second account.
    ASSERT_EQ(orvane.tabTo([](const std::string& name) { return name == "home_account_button"; }),
              "home_account_button");
    orvane.key("Return");
    // The menu opens with the focus on its entry.
    ASSERT_TRUE(iterateUntil([&] { return orvane.focused() == "home_logout"; }))
        << orvane.focused();
    orvane.key("Return");
    ASSERT_TRUE(orvane.signIn(second.email, kPassword)) << orvane.process().standardOutput();
    ASSERT_TRUE(iterateUntil([&] { return orvane.shows("feed_empty"); }, 20s));
    EXPECT_FALSE(showsAny(orvane, cards));
    orvane.key("ctrl+3");
    ASSERT_TRUE(iterateUntil([&] { return orvane.shows("saved_empty"); }, 20s));
    EXPECT_FALSE(showsAny(orvane, savedRows));
    ASSERT_TRUE(iterateUntil(sessionStored));
  }

  // Without the service the second account starts offline on its own copy: nothing of the
  // first's shows.
  ASSERT_TRUE(service.stop().has_value());
  {
    BundleDriver orvane(dir / "offline", environment);
    ASSERT_FALSE(orvane.window().empty()) << orvane.process().standardError();
    // Its feed copy is empty: the feed says that it cannot be reached.
    ASSERT_TRUE(iterateUntil([&] { return orvane.shows("home_shell"); }, 20s))
        << orvane.process().standardOutput();
    ASSERT_TRUE(iterateUntil(
        [&] { return orvane.shows("feed_empty") || orvane.shows("feed_error"); }, 20s));
    EXPECT_FALSE(orvane.shows("featured_article"));
    EXPECT_FALSE(showsAny(orvane, cards));
    orvane.key("ctrl+3");
    ASSERT_TRUE(iterateUntil(
        [&] { return orvane.shows("saved_empty") || orvane.shows("saved_error"); }, 20s));
    EXPECT_FALSE(showsAny(orvane, savedRows));
  }
  clearStoredSession();

  // Each store holds its own account's copy: the first's is whole.
  AppDatabase firstStore(dir / "home" / AccountStores::fileName(first.id));
  AppDatabase secondStore(dir / "home" / AccountStores::fileName(second.id));
  EXPECT_EQ(runTask(firstStore.localSavedArticles()).size(), 2u);
  EXPECT_FALSE(runTask(firstStore.cachedFeed()).empty());
  EXPECT_TRUE(runTask(BriefingCache(firstStore).load()).has_value());
  EXPECT_TRUE(runTask(secondStore.localSavedArticles()).empty());
  EXPECT_TRUE(runTask(secondStore.cachedFeed()).empty());
  EXPECT_FALSE(runTask(BriefingCache(secondStore).load()).has_value());
}

}  // namespace
}  // namespace orvane::testing
