// The real bundle, copied elsewhere and started as the user starts it, on the test's own
// display (see support/test_main.cc), driven from outside with xdotool.
#include <gtest/gtest.h>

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
  BundleDriver orvane(dir.path(), {{"ORVANE_API_BASE_URL", service.baseUrl()}});
  ASSERT_FALSE(orvane.window().empty()) << orvane.process().standardError();
  // The sign-in screen gives its first field the focus once it shows.
  EXPECT_TRUE(orvane.signIn(service.demoEmail(), service.demoPassword())) << orvane.focused();
  EXPECT_TRUE(iterateUntil([&] { return service.requestCount("POST", "/auth/login") == 1; }))
      << orvane.process().standardOutput();
  EXPECT_TRUE(iterateUntil(sessionStored));
  clearStoredSession();
}

}  // namespace
}  // namespace orvane::testing
