// The saved articles without a connection, in the real bundle driven from outside: the
// articles the user saved stay readable in the "Salvati" section under the offline banner
// while the service is down, and the banner goes once the service is back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "e2e/bundle_driver.h"
#include "support/child_process.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

TEST(SavedOfflineTest, SavedArticlesStayUnderTheOfflineBannerWhileTheServiceIsDown) {
  LocalService service;
  const std::string email = "offline@orvane.test";
  const nlohmann::json account = service.registerAccount(email);
  const std::string token = account.at("access_token").get<std::string>();
  const std::int64_t accountId = account.at("user").at("id").get<std::int64_t>();
  // Two articles saved before the program starts, as another device would: its first load
  // of "Salvati" brings them, and no refresh is left running to refuse the next one.
  const std::vector<std::string> rows = saveNewestArticles(service, token, 2);
  TempDir dir;
  // The program keeps its store in the home folder: this test's own.
  BundleDriver orvane(dir.path(), bundleEnvironment(service, dir / "home"));
  ASSERT_FALSE(orvane.window().empty()) << orvane.process().standardError();
  ASSERT_TRUE(orvane.signIn(email, "una-password-di-prova")) << orvane.process().standardOutput();
  auto shows = [&](const std::string& name) { return orvane.shows(name); };

  orvane.key("ctrl+3");
  ASSERT_TRUE(iterateUntil([&] { return shows("home_section_saved"); }));
  ASSERT_TRUE(iterateUntil([&] { return shows(rows[0]) && shows(rows[1]); }));
  // The program keeps them in its own store (read between the program's writes).
  ASSERT_TRUE(storeHoldsSaved(dir / "home", accountId, 2));
  EXPECT_FALSE(shows("offline_banner"));

  // The service goes down: a refresh shows both under the banner.
  ASSERT_TRUE(service.stop().has_value());
  orvane.key("F5");
  ASSERT_TRUE(iterateUntil([&] { return shows("offline_banner"); }, 20s))
      << orvane.process().standardOutput();
  EXPECT_TRUE(shows(rows[0]) && shows(rows[1]));

  // Back on the same port with the same data: the banner goes.
  auto restarted = serveAgain(service, dir.path());
  ASSERT_TRUE(restarted);
  orvane.key("F5");
  ASSERT_TRUE(iterateUntil([&] { return !shows("offline_banner"); }))
      << orvane.process().standardOutput();
  EXPECT_TRUE(shows(rows[0]) && shows(rows[1]));
  clearStoredSession();
}

}  // namespace
}  // namespace orvane::testing
