// The saved articles without a connection, in the real bundle driven from outside: the
// articles the user saved stay readable in the "Salvati" section under the offline banner
// while the service is down, and the banner goes once the service is back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "core/db/app_database.h"
#include "support/child_process.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

// How many widgets named `name` are on screen, from the probe's "+name" / "-name" lines.
int mappedCount(const std::filesystem::path& log, const std::string& name) {
  std::istringstream lines(readFile(log));
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 2 || line.compare(1, std::string::npos, name) != 0) continue;
    count += line[0] == '+' ? 1 : -1;
  }
  return count;
}

std::string lastFocused(const std::filesystem::path& log) {
  std::string text = readFile(log);
  if (text.empty()) return {};
  text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

TEST(SavedOfflineTest, SavedArticlesStayUnderTheOfflineBannerWhileTheServiceIsDown) {
  LocalService service;
  const std::string email = "offline@orvane.test";
  const std::string token = service.registerAccount(email).at("access_token").get<std::string>();
  TempDir dir;
  const std::filesystem::path focusLog = dir / "focus.txt";
  const std::filesystem::path mappedLog = dir / "mapped.txt";
  // The program keeps its store in the home folder: this test's own.
  std::filesystem::create_directory(dir / "home");
  ChildProcess orvane({std::string(ORVANE_BUNDLE_DIR) + "/orvane"},
                      {{"ORVANE_API_BASE_URL", service.baseUrl()},
                       {"HOME", (dir / "home").string()},
                       {"GTK_MODULES", ORVANE_FOCUS_PROBE},
                       {"ORVANE_FOCUS_OUT", focusLog.string()},
                       {"ORVANE_MAPPED_OUT", mappedLog.string()}},
                      dir.path());
  auto shows = [&](const std::string& name) { return mappedCount(mappedLog, name) > 0; };

  std::string window;
  ASSERT_TRUE(iterateUntil(
      [&] {
        window = commandOutput("xdotool search --onlyvisible --pid " +
                               std::to_string(orvane.pid()) + " --name '^Orvane$' | head -n1");
        return !window.empty();
      },
      20s))
      << orvane.standardError();
  window.pop_back();
  commandOutput("xdotool windowfocus --sync " + window);
  ASSERT_TRUE(iterateUntil([&] { return lastFocused(focusLog) == "login_email"; }, 20s));
  commandOutput("xdotool type --delay 15 '" + email + "'; xdotool key Tab");
  ASSERT_TRUE(iterateUntil([&] { return lastFocused(focusLog) == "login_password"; }));
  commandOutput("xdotool type --delay 15 'una-password-di-prova'; xdotool key Return");
  ASSERT_TRUE(iterateUntil([&] { return shows("home_shell"); }, 20s)) << orvane.standardOutput();

  // Two articles saved, as another device would; "Salvati" refreshed once online.
  nlohmann::json feed = service.call("GET", "/feed?limit=2", nullptr, token).json();
  ASSERT_EQ(feed["items"].size(), 2u);
  std::vector<std::string> rows;
  for (const auto& item : feed["items"]) {
    const std::string id = std::to_string(item["id"].get<std::int64_t>());
    ASSERT_EQ(service.call("POST", "/articles/" + id + "/save", nullptr, token).status, 204);
    rows.push_back("saved_" + id);
  }
  commandOutput("xdotool key ctrl+3");
  ASSERT_TRUE(iterateUntil([&] { return shows("home_section_saved"); }));
  commandOutput("xdotool key F5");
  // The first load's request, then the refresh's; a refresh still running would refuse
  // the next one.
  ASSERT_TRUE(iterateUntil([&] { return service.requestCount("GET", "/saved") == 2; }));
  ASSERT_TRUE(iterateUntil([&] { return shows(rows[0]) && shows(rows[1]); }));
  // The program keeps them in its own store (read between the program's writes).
  AppDatabase store(dir / "home" / "orvane.sqlite");
  ASSERT_TRUE(iterateUntil([&] {
    try {
      return runTask(store.localSavedArticles()).size() == 2;
    } catch (const std::exception&) {
      return false;  // the program is writing
    }
  }));
  EXPECT_FALSE(shows("offline_banner"));

  // The service goes down: a refresh shows both under the banner.
  const std::string address = service.baseUrl();
  const std::size_t portAt = address.rfind(':') + 1;
  const std::string port = address.substr(portAt, address.find('/', portAt) - portAt);
  ASSERT_TRUE(service.stop().has_value());
  commandOutput("xdotool key F5");
  ASSERT_TRUE(iterateUntil([&] { return shows("offline_banner"); }, 20s))
      << orvane.standardOutput();
  EXPECT_TRUE(shows(rows[0]) && shows(rows[1]));

  // Back on the same port with the same data: the banner goes.
  ChildProcess restarted({ORVANE_BINARY_DIR "/service/orvane-service", "serve", "--db",
                          service.databasePath().string(), "--port", port},
                         {}, dir.path());
  ASSERT_TRUE(iterateUntil([&] {
    return restarted.standardOutput().find("listening") != std::string::npos;
  })) << restarted.standardError();
  commandOutput("xdotool key F5");
  ASSERT_TRUE(iterateUntil([&] { return !shows("offline_banner"); })) << orvane.standardOutput();
  EXPECT_TRUE(shows(rows[0]) && shows(rows[1]));
  commandOutput(
      "secret-tool clear key orvane.refresh_token; secret-tool clear key "
      "orvane.access_token");
}

}  // namespace
}  // namespace orvane::testing
