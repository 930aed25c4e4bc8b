// The real bundle, copied elsewhere and started as the user starts it.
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

TEST(BundleTest, CopiedBundleOpensAMappedOrvaneWindowOf1280By720) {
  TempDir dir;
  std::filesystem::copy(ORVANE_BUNDLE_DIR, dir / "orvane-bundle",
                        std::filesystem::copy_options::recursive);
  ChildProcess orvane({(dir / "orvane-bundle" / "orvane").string()}, {}, dir.path());

  std::string search =
      "xdotool search --onlyvisible --pid " + std::to_string(orvane.pid()) + " --name '^Orvane$'";
  std::string windows;
  ASSERT_TRUE(iterateUntil([&] { return !(windows = commandOutput(search)).empty(); }, 20s))
      << orvane.standardError();
  std::string window = windows.substr(0, windows.find('\n'));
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
  ChildProcess orvane({std::string(ORVANE_BUNDLE_DIR) + "/orvane"},
                      {{"ORVANE_API_BASE_URL", service.baseUrl()}}, dir.path());
  std::string search =
      "xdotool search --onlyvisible --pid " + std::to_string(orvane.pid()) + " --name '^Orvane$'";
  std::string windows;
  ASSERT_TRUE(iterateUntil([&] { return !(windows = commandOutput(search)).empty(); }, 20s));
  std::string window = windows.substr(0, windows.find('\n'));
  // The sign-in screen has the focus on its first field once the session is known absent.
  ASSERT_TRUE(iterateUntil([&] { return service.requestCount("GET", "/me") == 0; }, 5s));
  commandOutput("xdotool windowfocus --sync " + window + " 2>/dev/null");
  commandOutput("sleep 1; xdotool type --delay 15 '" + service.demoEmail() + "'");
  commandOutput("xdotool key Tab; xdotool type --delay 15 '" + service.demoPassword() +
                "'; xdotool key Return");
  EXPECT_TRUE(iterateUntil([&] { return service.requestCount("POST", "/auth/login") == 1; }, 10s))
      << orvane.standardOutput();
  EXPECT_TRUE(iterateUntil(
      [&] { return !commandOutput("secret-tool lookup key orvane.refresh_token").empty(); }, 10s));
  commandOutput(
      "secret-tool clear key orvane.refresh_token; secret-tool clear key "
      "orvane.access_token");
}

}  // namespace
}  // namespace orvane::testing
