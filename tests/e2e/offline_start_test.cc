// A start without the service, in the real bundle driven from outside: the stored session
// opens the home shell as its user under the offline banner, both saved articles open from
// the program's own store, and once the service is back the banner goes without a restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/bundle_driver.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

TEST(OfflineStartTest, AStoredSessionOpensTheShellOfflineAndRecoversWithTheService) {
  LocalService service;
  const std::string email = "partenza@orvane.test";
  const nlohmann::json account = service.registerAccount(email);
  const std::string token = account.at("access_token").get<std::string>();
  const std::int64_t accountId = account.at("user").at("id").get<std::int64_t>();
  const std::vector<std::string> rows = saveNewestArticles(service, token, 2);

  TempDir dir;
  // Each run logs in its own folder; both keep the store in the same home folder.
  for (const char* folder : {"first", "second"}) std::filesystem::create_directory(dir / folder);
  const auto environment = bundleEnvironment(service, dir / "home");
  {
    BundleDriver first(dir / "first", environment);
    ASSERT_FALSE(first.window().empty()) << first.process().standardError();
    ASSERT_TRUE(first.signIn(email, "una-password-di-prova")) << first.process().standardOutput();
    first.key("ctrl+3");
    ASSERT_TRUE(iterateUntil([&] { return first.shows(rows[0]) && first.shows(rows[1]); }));
    ASSERT_TRUE(storeHoldsSaved(dir / "home", accountId, 2));
    ASSERT_TRUE(iterateUntil(sessionStored));
  }

  ASSERT_TRUE(service.stop().has_value());
  BundleDriver second(dir / "second", environment);
  ASSERT_FALSE(second.window().empty()) << second.process().standardError();
  auto shows = [&](const std::string& name) { return second.shows(name); };
  ASSERT_TRUE(iterateUntil([&] { return shows("home_shell"); }, 20s))
      << second.process().standardOutput();
  EXPECT_FALSE(shows("login_email"));
  ASSERT_TRUE(iterateUntil([&] { return shows("offline_banner"); }, 20s))
      << second.process().standardOutput();

  second.key("ctrl+3");
  // Each saved copy opens, whatever of its text the list carried.
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(iterateUntil([&] { return shows(row); }));
    ASSERT_EQ(second.tabTo([&](const std::string& name) { return name == row; }), row)
        << second.focused();
    second.key("Return");
    ASSERT_TRUE(iterateUntil([&] { return shows("article_title"); }, 20s))
        << second.process().standardOutput();
    EXPECT_FALSE(shows("article_error"));
    second.key("Escape");
    ASSERT_TRUE(iterateUntil([&] { return !shows("article_screen"); }));
  }

  // The service back: the next answer confirms the session and the feed loads again.
  auto restarted = serveAgain(service, dir.path());
  ASSERT_TRUE(restarted);
  second.key("F5");
  second.key("ctrl+1");
  ASSERT_TRUE(iterateUntil([&] { return shows("feed_grid") && !shows("offline_banner"); }, 20s))
      << second.process().standardOutput();
  EXPECT_TRUE(shows("home_shell"));
  clearStoredSession();
}

}  // namespace
}  // namespace orvane::testing
