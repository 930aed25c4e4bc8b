// The real bundle, copied elsewhere and started as the user starts it, on the test's own
// display (see support/test_main.cc), driven from outside with xdotool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

// The first visible window titled "Orvane" of process `pid`, "" when none shows in time.
std::string orvaneWindow(pid_t pid) {
  std::string search =
      "xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^Orvane$'";
  std::string windows;
  iterateUntil([&] { return !(windows = commandOutput(search)).empty(); }, 20s);
  return windows.substr(0, windows.find('\n'));
}

TEST(BundleTest, CopiedBundleOpensAMappedOrvaneWindowOf1280By720) {
  TempDir dir;
  std::filesystem::copy(ORVANE_BUNDLE_DIR, dir / "orvane-bundle",
                        std::filesystem::copy_options::recursive);
  ChildProcess orvane({(dir / "orvane-bundle" / "orvane").string()}, {}, dir.path());

  std::string window = orvaneWindow(orvane.pid());
  ASSERT_FALSE(window.empty()) << orvane.standardError();
  std::string geometry = commandOutput("xwininfo -id " + window);
  EXPECT_NE(geometry.find("Width: 1280"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Height: 720"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Map State: IsViewable"), std::string::npos) << geometry;
  EXPECT_FALSE(orvane.waitForExit(0ms).has_value());
}

// The user's way in: the keyboard alone, from the sign-in screen to a stored session.
TEST(BundleTest, SignsInFromTheKeyboardAgainstTheService) {
  LocalService service;
  TempDir dir;
  std::filesystem::path focusLog = dir / "focus.txt";
  ChildProcess orvane({std::string(ORVANE_BUNDLE_DIR) + "/orvane"},
                      {{"ORVANE_API_BASE_URL", service.baseUrl()},
                       {"GTK_MODULES", ORVANE_FOCUS_PROBE},
                       {"ORVANE_FOCUS_OUT", focusLog.string()}},
                      dir.path());
  // Which widget of the program has the keyboard focus now.
  auto focused = [&] {
    std::string log = readFile(focusLog);
    if (log.empty()) return std::string();
    log.pop_back();
    return log.substr(log.rfind('\n') + 1);
  };
  std::string window = orvaneWindow(orvane.pid());
  ASSERT_FALSE(window.empty()) << orvane.standardError();
  commandOutput("xdotool windowfocus --sync " + window);
  // The sign-in screen gives its first field the focus once it shows.
  ASSERT_TRUE(iterateUntil([&] { return focused() == "login_email"; }, 20s)) << focused();
  commandOutput("xdotool type --delay 15 '" + service.demoEmail() + "'");
  commandOutput("xdotool key Tab");
  ASSERT_TRUE(iterateUntil([&] { return focused() == "login_password"; })) << focused();
  commandOutput("xdotool type --delay 15 '" + service.demoPassword() + "'; xdotool key Return");
  EXPECT_TRUE(iterateUntil([&] { return service.requestCount("POST", "/auth/login") == 1; }))
      << orvane.standardOutput();
  EXPECT_TRUE(iterateUntil(
      [&] { return !commandOutput("secret-tool lookup key orvane.refresh_token").empty(); }));
  commandOutput(
      "secret-tool clear key orvane.refresh_token; secret-tool clear key "
      "orvane.access_token");
}

}  // namespace
}  // namespace orvane::testing
