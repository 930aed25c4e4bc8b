// A session bus on which no Secret Service runs: every keyring call fails at once with
// the reason, and the session lives in memory.
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/api/token_storage.h"
#include "core/utils/diagnostics.h"
#include "secure_storage/secure_storage_plugin.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using testing::runTask;

constexpr const char* kChildVariable = "ORVANE_TEST_BUS_WITHOUT_SECRETS";

// Run in a child process on a bus of its own (see below).
TEST(BusWithoutSecretServiceChild, EveryCallFailsAtOnceWithTheReason) {
  if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP();
  auto keyring = makeKeyringStorage();
  std::string error;
  bool done = false;
  keyring->read(TokenStorage::kRefreshTokenKey, [&](std::optional<std::string>, std::string e) {
    error = std::move(e);
    done = true;
  });
  ASSERT_TRUE(testing::iterateUntil([&] { return done; }));
  EXPECT_THAT(error, HasSubstr("nessun servizio portachiavi"));

  TokenStorage storage(keyring);
  runTask(storage.save("accesso-segreto", "rinnovo-segreto"));
  EXPECT_TRUE(runTask(storage.hasRefreshToken()));
  flushDebugPrint();
}

TEST(BusWithoutSecretServiceTest, KeyringCallsFailAtOnce) {
  orvane::testing::TempDir dir;
  std::string address = "unix:path=" + (dir / "bus").string();
  // Only the bus itself: no service directories, so nothing can be started either.
  std::ofstream(dir / "bus.conf") << "<busconfig><type>session</type><listen>" << address
                                  << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                     "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                     "</busconfig>";
  g_autofree char* daemon = g_find_program_in_path("dbus-daemon");
  ASSERT_NE(daemon, nullptr);
  orvane::testing::ChildProcess bus(
      {daemon, "--nofork", "--print-address", "--config-file=" + (dir / "bus.conf").string()}, {},
      dir.path());
  ASSERT_TRUE(orvane::testing::iterateUntil([&] { return !bus.standardOutput().empty(); }, 10s))
      << bus.standardError();

  orvane::testing::ChildProcess child(
      {"/proc/self/exe", "--gtest_filter=BusWithoutSecretServiceChild.*"},
      {{kChildVariable, "1"}, {"DBUS_SESSION_BUS_ADDRESS", address}}, dir.path());
  ASSERT_EQ(child.waitForExit(60s), 0) << child.standardOutput();
  EXPECT_THAT(child.standardOutput(),
              HasSubstr("TokenStorage: impossibile salvare la sessione nel portachiavi (nessun "
                        "servizio portachiavi"));
  EXPECT_THAT(child.standardOutput(), ::testing::Not(HasSubstr("segreto")));
}

}  // namespace
}  // namespace orvane
