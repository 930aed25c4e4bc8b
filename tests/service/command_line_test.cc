// The orvane-service program itself: start-up line, stopping, seed and invite, and
// refused command lines.
#include <gtest/gtest.h>

#include <chrono>

#include "support/child_process.h"
#include "support/local_service.h"
#include "support/temp_dir.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

// Runs the built service program as child processes and judges it by its exit status and what it
// prints. LocalService stands for a running server, while one-off commands are started directly
// and must be waited for before their output is read. The commands work on a database file, which
// a running server may have open at the same time.
const std::string kBinary = ORVANE_BINARY_DIR "/service/orvane-service";

TEST(CommandLineTest, ServesOnLoopbackAndStopsCleanly) {
  LocalService service;

  EXPECT_TRUE(service.baseUrl().starts_with("http://127.0.0.1:"));
  EXPECT_TRUE(service.baseUrl().ends_with("/api/v1"));
  EXPECT_EQ(service.stop(), 0);
}

TEST(CommandLineTest, SeedCanRunAgainAndInviteGivesNewCodes) {
  LocalService service;
  TempDir output;
  // Seeds the database of the running service, which already holds the demo account. The run must
  // succeed and print the demo email, but no invitation code.
  ChildProcess seed({kBinary, "seed", "--db", service.databasePath()}, {}, output.path());
  EXPECT_EQ(seed.waitForExit(60s), 0) << seed.standardError();
  EXPECT_NE(seed.standardOutput().find("demo email: " + service.demoEmail()), std::string::npos);
  EXPECT_EQ(seed.standardOutput().find("invitation code:"), std::string::npos);

  std::string first = service.newInviteCode();
  std::string second = service.newInviteCode();
  EXPECT_EQ(first.size(), 14u);
  EXPECT_NE(first, second);
  // Seeding again must leave the demo account usable with the same password through the server
  // that kept running.
  EXPECT_EQ(service
                .call("POST", "/auth/login",
                      {{"email", service.demoEmail()}, {"password", service.demoPassword()}})
                .status,
            200);
}

TEST(CommandLineTest, TheDemoPasswordIsASetting) {
  TempDir folder;
  std::string db = (folder / "db.sqlite").string();
  // The password is a single element of the argument list, so its space and apostrophe must arrive
  // unchanged.
  ChildProcess seed({kBinary, "seed", "--db", db, "--demo-password", "un'altra password"}, {},
                    folder.path());
  ASSERT_EQ(seed.waitForExit(60s), 0) << seed.standardError();
  EXPECT_NE(seed.standardOutput().find("demo password: un'altra password"), std::string::npos);
}

TEST(CommandLineTest, BadCommandLinesAreRefused) {
  TempDir folder;
  std::string db = (folder / "db.sqlite").string();
  // Besides missing or malformed values, such as port 70000 above the limit of 65535, many rows
  // give a command an option that only another one takes.
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"frobnicate"},
      {"serve"},
      {"serve", "--db"},
      {"serve", "--db", db, "--port", "70000"},
      {"serve", "--db", db, "--access-token-ttl", "0"},
      {"serve", "--db", db, "--verbose"},
      {"serve", "--db", db, "--allow-feed-address", "intranet.example"},
      {"seed", "--db", db, "--allow-private-feeds"},
      {"seed", "--db", db, "--test-faults"},
      {"seed", "--db", db, "--demo-password", ""},
      {"seed", "--db", db, "--articles", "0"},
      {"seed", "--db", db, "--articles", "many"},
      {"serve", "--db", db, "--articles", "2000"},
      {"serve", "--db", db, "--demo-password", "x"},
      {"invite", "--db", db, "--port", "1"},
      {"sign", "--manifest", db},
      {"sign", "--key-file", db},
      {"sign", "--db", db, "--manifest", db, "--key-file", db},
      {"seed", "--db", db, "--release-dir", db},
      {"seed", "--db", db, "--no-analysis"},
      {"serve", "--db", db, "--no-analysis=yes"},
  };
  for (const auto& line : lines) {
    std::vector<std::string> arguments = {kBinary};
    arguments.insert(arguments.end(), line.begin(), line.end());
    SCOPED_TRACE(::testing::PrintToString(line));
    ChildProcess process(arguments, {}, folder.path());
    // Status 2 together with the usage text marks a refused command line. The wait is bounded
    // because a serve line accepted by mistake would keep running.
    EXPECT_EQ(process.waitForExit(30s), 2);
    EXPECT_NE(process.standardError().find("uso:"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvane::testing
