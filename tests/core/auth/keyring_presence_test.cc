// A session bus on which no Secret Service runs: every keyring call fails at once with
// the reason, the session lives in memory, and the user is told so once a run.
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/api/token_storage.h"
#include "core/auth/auth_controller.h"
#include "core/service_container.h"
#include "core/ui/transient_messages.h"
#include "core/utils/diagnostics.h"
#include "secure_storage/secure_storage_plugin.h"
#include "support/child_process.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using testing::runTask;

constexpr const char* kChildVariable = "ORVANE_TEST_BUS_WITHOUT_SECRETS";
constexpr const char* kEmailVariable = "ORVANE_TEST_SIGN_IN_EMAIL";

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

// Run in a child process on a bus of its own, signed in through the local service.
TEST(BusWithoutSecretServiceChild, TheUserIsToldOnceThatTheSessionIsNotKept) {
  if (std::getenv(kChildVariable) == nullptr || std::getenv(kEmailVariable) == nullptr)
    GTEST_SKIP();
  ServiceContainer services(
      ServiceContainer::Overrides{.platform = {.secureStorage = makeKeyringStorage()}});
  std::vector<std::string> messages;
  services.get<TransientMessages>().signalShow().connect(
      [&](const std::string& text) { messages.push_back(text); });
  AuthController& auth = services.get<AuthController>();
  ASSERT_TRUE(testing::iterateUntil([&] { return auth.state().status != AuthStatus::unknown; }));
  EXPECT_TRUE(messages.empty());  // a failed read at start says nothing yet
  for (int signIn = 1; signIn <= 2; ++signIn) {
    SCOPED_TRACE(signIn);
    runTask(auth.login(std::getenv(kEmailVariable), "una-password-di-prova"));
    EXPECT_EQ(auth.state().status, AuthStatus::authenticated);
    EXPECT_EQ(messages, std::vector<std::string>{TokenStorage::kMemoryOnlyNotice});
    runTask(auth.logout());
  }
  flushDebugPrint();
}

// A private bus with nothing on it but the bus itself: no service directories, so no
// Secret Service can be started either.
class BusWithoutSecretServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir / "bus.conf") << "<busconfig><type>session</type><listen>" << address
                                    << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                       "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                       "</busconfig>";
    g_autofree char* daemon = g_find_program_in_path("dbus-daemon");
    ASSERT_NE(daemon, nullptr);
    bus = std::make_unique<orvane::testing::ChildProcess>(
        std::vector<std::string>{daemon, "--nofork", "--print-address",
                                 "--config-file=" + (dir / "bus.conf").string()},
        std::map<std::string, std::string>{}, dir.path());
    ASSERT_TRUE(orvane::testing::iterateUntil([&] { return !bus->standardOutput().empty(); }, 10s))
        << bus->standardError();
  }

  // Runs the child case `name` on the bus and gives its output once it passed.
  std::string runChild(const std::string& name, std::map<std::string, std::string> environment) {
    environment[kChildVariable] = "1";
    environment["DBUS_SESSION_BUS_ADDRESS"] = address;
    orvane::testing::ChildProcess child(
        {"/proc/self/exe", "--gtest_filter=BusWithoutSecretServiceChild." + name}, environment,
        dir.path());
    EXPECT_EQ(child.waitForExit(60s), 0) << child.standardOutput();
    // Ran, rather than skipped or missed by the filter.
    EXPECT_THAT(child.standardOutput(),
                HasSubstr("[       OK ] BusWithoutSecretServiceChild." + name));
    return child.standardOutput();
  }

  orvane::testing::TempDir dir;
  std::string address = "unix:path=" + (dir / "bus").string();
  std::unique_ptr<orvane::testing::ChildProcess> bus;
};

TEST_F(BusWithoutSecretServiceTest, KeyringCallsFailAtOnce) {
  const std::string output = runChild("EveryCallFailsAtOnceWithTheReason", {});
  EXPECT_THAT(output, HasSubstr("TokenStorage: impossibile salvare la sessione nel portachiavi "
                                "(nessun servizio portachiavi"));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("segreto")));
}

TEST_F(BusWithoutSecretServiceTest, SigningInTellsOnceARunThatTheSessionIsNotKept) {
  orvane::testing::LocalService service;
  const std::string email = "senza-portachiavi@orvane.test";
  service.registerAccount(email);
  runChild("TheUserIsToldOnceThatTheSessionIsNotKept",
           {{kEmailVariable, email}, {"ORVANE_API_BASE_URL", service.baseUrl()}});
}

}  // namespace
}  // namespace orvane
