// A service named in the environment that may not be used stops the program at once,
// instead of sending the user to another service.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

TEST(RefusedOverrideTest, TheProgramStopsWithAMessageAndAFailureStatus) {
  struct Case {
    const char* variable;
    const char* value;
  };
  const Case cases[] = {
      {"ORVANE_API_BASE_URL", "http://example.com/api/v1"},
      {"ORVANE_UPDATE_HOST", "http://example.com"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    TempDir dir;
    // A session bus of its own that leads nowhere: the program stops before it needs one,
    // and nothing is started on the shared one.
    ChildProcess orvane({std::string(ORVANE_BUNDLE_DIR) + "/orvane"},
                        {{c.variable, c.value},
                         {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "no-bus").string()}},
                        dir.path());
    auto status = orvane.waitForExit(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_NE(orvane.standardError().find(std::string(c.variable) + " rifiutato"),
              std::string::npos)
        << orvane.standardError();
    // The refused address is not echoed.
    EXPECT_EQ(orvane.standardError().find("example.com"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvane::testing
