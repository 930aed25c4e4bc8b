// The real bundle, copied elsewhere and started as the user starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

TEST(BundleTest, CopiedBundleOpensAMappedOrvaneWindowOf1280By720) {
  TempDir dir;
  std::filesystem::copy(ORVANE_BUNDLE_DIR, dir / "orvane-bundle",
                        std::filesystem::copy_options::recursive);
  ChildProcess orvane({(dir / "orvane-bundle" / "orvane").string()}, {}, dir.path());

  std::string search = "xdotool search --onlyvisible --pid " + std::to_string(orvane.pid()) +
                       " --name '^Orvane$'";
  std::string windows;
  ASSERT_TRUE(waitUntil([&] { return !(windows = commandOutput(search)).empty(); }, 20s))
      << orvane.standardError();
  std::string window = windows.substr(0, windows.find('\n'));
  std::string geometry = commandOutput("xwininfo -id " + window);
  EXPECT_NE(geometry.find("Width: 1280"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Height: 720"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Map State: IsViewable"), std::string::npos) << geometry;
  EXPECT_FALSE(orvane.waitForExit(0ms).has_value());
}

}  // namespace
}  // namespace orvane::testing
