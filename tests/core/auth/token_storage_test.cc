// Token storage over the real keyring plug-in: gnome-keyring in the private session,
// and no Secret Service at all.
#include "core/api/token_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/utils/diagnostics.h"
#include "secure_storage/secure_storage_plugin.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"
#include "support/test_session.h"

namespace orvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::runTask;
using namespace std::chrono_literals;

// Counts the reads that reach the keyring.
class CountingStorage final : public engine::SecureStorage {
 public:
  // Takes shared ownership, so a test can hand this wrapper to a TokenStorage and still hold its
  // own pointer to look at the count.
  explicit CountingStorage(std::shared_ptr<engine::SecureStorage> inner)
      : inner_(std::move(inner)) {}
  void write(const std::string& key, const std::string& value, Done done) override {
    inner_->write(key, value, std::move(done));
  }
  void read(const std::string& key, ReadDone done) override {
    // Counted before forwarding, so a read that is still pending or that fails counts too.
    ++reads;
    inner_->read(key, std::move(done));
  }
  void remove(const std::string& key, Done done) override { inner_->remove(key, std::move(done)); }

  int reads = 0;

 private:
  std::shared_ptr<engine::SecureStorage> inner_;
};

// Asks the keyring through the command-line tool instead of the plug-in, so a value is seen as
// another program finds it. A missing key gives an empty string, because the error text is
// discarded. The key goes into a shell command unquoted, so pass plain names only.
std::string secretTool(const std::string& key) {
  return orvane::testing::commandOutput("secret-tool lookup key " + key + " 2>/dev/null");
}

class KeyringTokenStorageTest : public ::testing::Test {
 protected:
  // The keyring outlives a single test, so leftovers of an interrupted run are cleared before the
  // test as well as after it.
  void SetUp() override {
    ORVANE_REQUIRE(testing::keyringRuns(), "gnome-keyring on the session bus");
    runTask(TokenStorage(makeKeyringStorage()).clear());
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp stopped the test early, so the keyring has to be
    // checked for again here.
    if (testing::keyringRuns()) runTask(TokenStorage(makeKeyringStorage()).clear());
  }
};

TEST_F(KeyringTokenStorageTest, SavedTokensAreInTheKeyringAndRestoredByTheNextStart) {
  // This storage is a temporary, gone at the end of the statement, so what the next one returns
  // can come only from the keyring.
  runTask(TokenStorage(makeKeyringStorage()).save("accesso-1", "rinnovo-1"));
  EXPECT_EQ(secretTool("orvane.access_token"), "accesso-1");
  EXPECT_EQ(secretTool("orvane.refresh_token"), "rinnovo-1");

  TokenStorage nextStart(makeKeyringStorage());
  EXPECT_EQ(runTask(nextStart.accessToken()), "accesso-1");
  EXPECT_EQ(runTask(nextStart.refreshToken()), "rinnovo-1");
  EXPECT_TRUE(runTask(nextStart.hasRefreshToken()));

  runTask(nextStart.clear());
  EXPECT_FALSE(runTask(nextStart.hasRefreshToken()));
  EXPECT_EQ(secretTool("orvane.refresh_token"), "");
  // A new storage has no memory of the cleared one, so an empty answer here means the keyring
  // itself was emptied.
  EXPECT_EQ(runTask(TokenStorage(makeKeyringStorage()).accessToken()), std::nullopt);
}

TEST_F(KeyringTokenStorageTest, ConcurrentFirstUsesReadTheKeyringOnce) {
  runTask(TokenStorage(makeKeyringStorage()).save("a", "r"));
  auto counting = std::make_shared<CountingStorage>(makeKeyringStorage());
  TokenStorage storage(counting);
  // The three uses are started before any is waited for, so the later ones arrive while the first
  // load may still be running. They must share that load: three separate loads of two keys would
  // make six reads, not two.
  auto first = testing::start(storage.accessToken());
  auto second = testing::start(storage.refreshToken());
  auto third = testing::start(storage.accessToken());
  ASSERT_TRUE(testing::iterateUntil([&] { return first->done && second->done && third->done; }));
  EXPECT_EQ(*first->value, "a");
  EXPECT_EQ(*second->value, "r");
  EXPECT_EQ(counting->reads, 2);  // one read of each key
  // A use after the load is answered from memory, so the count stays at two.
  runTask(storage.accessToken());
  EXPECT_EQ(counting->reads, 2);
}

TEST_F(KeyringTokenStorageTest, AnEmptyRefreshTokenCountsAsNone) {
  TokenStorage storage(makeKeyringStorage());
  runTask(storage.save("a", ""));
  EXPECT_FALSE(runTask(storage.hasRefreshToken()));
}

// Run in a child process whose session bus address leads nowhere (see below).
TEST(NoSecretServiceChild, SessionLivesInMemoryWithOneLinePerFailure) {
  // In an ordinary run of the suite this test skips itself. Only the child started by the test
  // below has the variable set.
  if (std::getenv("ORVANE_TEST_NO_SECRET_SERVICE") == nullptr) GTEST_SKIP();
  TokenStorage storage(makeKeyringStorage());
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(runTask(storage.accessToken()), std::nullopt);
  // The write to the keyring fails here, yet the call must not throw and the tokens must stay
  // usable from memory.
  runTask(storage.save("accesso-segreto", "rinnovo-segreto"));
  EXPECT_EQ(runTask(storage.accessToken()), "accesso-segreto");
  EXPECT_TRUE(runTask(storage.hasRefreshToken()));
  runTask(storage.clear());
  EXPECT_FALSE(runTask(storage.hasRefreshToken()));
  // Far below a D-Bus time-out: a missing service fails at once.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  // The parent judges this process by its output, so pending debug lines have to be written before
  // it exits.
  flushDebugPrint();
}

// Runs this same test binary again, limited to the child test. The bus address is changed in the
// child's environment alone, so the keyring tests of this process keep their session bus.
TEST(NoSecretServiceTest, SessionLivesInMemoryAndFailuresLeaveOneLineEach) {
  orvane::testing::TempDir dir;
  orvane::testing::ChildProcess child(
      {"/proc/self/exe", "--gtest_filter=NoSecretServiceChild.*"},
      {{"ORVANE_TEST_NO_SECRET_SERVICE", "1"},
       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "no-bus").string()}},
      dir.path());
  // Exit code 0 also covers a child that skipped its test; the messages looked for below are what
  // prove that it ran.
  ASSERT_EQ(child.waitForExit(60s), 0) << child.standardOutput();
  std::string output = child.standardOutput();
  // The reason between the parentheses varies with the system, so each message is matched by the
  // text around it. One message belongs to the failed read, one to the failed save and one to the
  // failed clear.
  EXPECT_THAT(output, HasSubstr("TokenStorage: portachiavi di sistema non disponibile ("));
  EXPECT_THAT(output, HasSubstr("). La sessione resterà attiva solo fino alla chiusura.\n"));
  EXPECT_THAT(output, HasSubstr("TokenStorage: impossibile salvare la sessione nel portachiavi ("));
  EXPECT_THAT(output, HasSubstr("). Resta attiva solo fino alla chiusura.\n"));
  EXPECT_THAT(output,
              HasSubstr("TokenStorage: impossibile cancellare la sessione dal portachiavi ("));
  // Both tokens saved by the child contain this word, so one check shows that neither value was
  // printed.
  EXPECT_THAT(output, Not(HasSubstr("segreto")));
}

}  // namespace
}  // namespace orvane
