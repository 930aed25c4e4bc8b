// The update state against a download site on 127.0.0.1, with the real preferences
// store in a temporary folder and a clock the tests move.
#include "core/updates/update_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/updates/release_host.h"
#include "core/updates/update_api.h"
#include "core/utils/diagnostics.h"
#include "core/utils/preferences_store.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::iterateUntil;
using testing::ReleaseHost;
using testing::runTask;
using testing::start;

constexpr std::int64_t kHour = 60LL * 60 * 1000;
constexpr std::int64_t kStart = 1'800'000'000'000;

class UpdateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { reopen(); }
  // Nothing is left to write once the folder goes.
  void TearDown() override { flush(); }

  // A change completes once it and every earlier one are on disk.
  void flush() {
    if (preferences)
      runTask(preferences->setBool("test.flushed",
                                   !preferences->getBool("test.flushed").value_or(false)));
  }

  // A new run of the program: the preferences read again, nothing else kept.
  void reopen(std::string version = "1.4.0") {
    manager.reset();
    api.reset();
    flush();
    preferences = runTask(PreferencesStore::open(folder / "preferences.json"));
    api = std::make_unique<BexmoorUpdateApi>(host.config(version));
    manager = std::make_unique<UpdateManager>(preferences.get(), version, *api, true,
                                              [this] { return now; });
    manager->signalChanged().connect([this] { ++changes; });
  }

  std::optional<long long> lastCheck() const { return preferences->getInt(kLastCheckKey); }

  UpdateCheckResult checkNow() { return runTask(manager->checkNow()); }
  void checkOnStartup() { runTask(manager->checkOnStartup()); }

  testing::TempDir folder;
  ReleaseHost host;
  std::int64_t now = kStart;
  std::shared_ptr<PreferencesStore> preferences;
  std::unique_ptr<BexmoorUpdateApi> api;
  std::unique_ptr<UpdateManager> manager;
  int changes = 0;
};

TEST_F(UpdateManagerTest, TheSilentCheckRunsAtMostOnceADay) {
  host.publish(ReleaseHost::release("1.5.0"));
  checkOnStartup();
  EXPECT_EQ(host.lookups(), 1);
  ASSERT_TRUE(manager->available());
  EXPECT_EQ(manager->available()->version, "1.5.0");
  EXPECT_FALSE(manager->isChecking());
  EXPECT_EQ(changes, 2);  // its start and its end with the release
  EXPECT_EQ(lastCheck(), kStart);

  // Back in the foreground an hour later, and after a restart.
  now += kHour;
  checkOnStartup();
  reopen();
  checkOnStartup();
  EXPECT_EQ(host.lookups(), 1);
  EXPECT_FALSE(manager->available());

  now = kStart + 24 * kHour;
  checkOnStartup();
  EXPECT_EQ(host.lookups(), 2);
  EXPECT_TRUE(manager->available());

  // A stored time in the future holds the silent check back as well; checkNow is not.
  runTask(preferences->setInt(kLastCheckKey, now + 100 * kHour));
  checkOnStartup();
  EXPECT_EQ(host.lookups(), 2);
  EXPECT_EQ(checkNow().status, UpdateCheckStatus::updateAvailable);
  EXPECT_EQ(host.lookups(), 3);
}

TEST_F(UpdateManagerTest, WithoutAVersionNothingIsLookedUp) {
  host.publish(ReleaseHost::release("1.5.0"));
  for (const char* version : {"", "  "}) {
    reopen(version);
    EXPECT_EQ(checkNow().status, UpdateCheckStatus::upToDate);
    checkOnStartup();
  }
  EXPECT_EQ(host.lookups(), 0);
  EXPECT_FALSE(lastCheck());

  UpdateManager unsupported(preferences.get(), "1.4.0", *api, false, [this] { return now; });
  EXPECT_EQ(runTask(unsupported.checkNow()).status, UpdateCheckStatus::upToDate);
  runTask(unsupported.checkOnStartup());
  EXPECT_EQ(host.lookups(), 0);
}

TEST_F(UpdateManagerTest, IgnoringAVersionHidesItAndEveryOlderOne) {
  host.publish(ReleaseHost::release("1.5.0"));
  checkOnStartup();
  ASSERT_TRUE(manager->available());
  changes = 0;
  manager->ignore();
  EXPECT_FALSE(manager->available());
  EXPECT_EQ(manager->ignoredVersion(), "1.5.0");
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(iterateUntil([&] { return preferences->getString(kIgnoredVersionKey).has_value(); }));

  // After a restart the ignored version is still known. checkNow answers with it, but the
  // card stays hidden.
  reopen();
  EXPECT_EQ(manager->ignoredVersion(), "1.5.0");
  EXPECT_TRUE(manager->isIgnored("1.4.9"));
  EXPECT_TRUE(manager->isIgnored("1.5.0"));
  EXPECT_FALSE(manager->isIgnored("1.5.1"));
  UpdateCheckResult result = checkNow();
  EXPECT_EQ(result.status, UpdateCheckStatus::updateAvailable);
  ASSERT_TRUE(result.release);
  EXPECT_EQ(result.release->version, "1.5.0");
  EXPECT_FALSE(manager->available());

  host.publish(ReleaseHost::release("1.5.1"));
  EXPECT_EQ(checkNow().status, UpdateCheckStatus::updateAvailable);
  ASSERT_TRUE(manager->available());
  EXPECT_EQ(manager->available()->version, "1.5.1");

  // A required release is offered although ignored, and cannot be ignored.
  reopen();
  json critical = ReleaseHost::release("1.5.0");
  critical["critical"] = true;
  host.publish(critical);
  checkNow();
  ASSERT_TRUE(manager->available());
  EXPECT_TRUE(manager->available()->critical);
  manager->ignore();
  EXPECT_TRUE(manager->available());
  EXPECT_EQ(manager->ignoredVersion(), "1.5.0");

  // Not newer than the installed version: up to date.
  reopen("1.5.0");
  EXPECT_EQ(checkNow().status, UpdateCheckStatus::upToDate);
  EXPECT_FALSE(manager->available());
}

TEST_F(UpdateManagerTest, AnExplicitCheckWhileTheSilentOneRunsIsAnError) {
  host.publish(ReleaseHost::release("1.5.0"));
  host.holdManifest = true;
  auto silent = start(manager->checkOnStartup());
  ASSERT_TRUE(iterateUntil([&] { return host.server.heldCount() == 1; }));
  EXPECT_TRUE(manager->isChecking());
  EXPECT_EQ(changes, 1);  // its running state, for the settings' check entry

  auto explicitCheck = start(manager->checkNow());
  ASSERT_TRUE(explicitCheck->done);  // at once, without waiting for anything
  EXPECT_EQ(explicitCheck->value->status, UpdateCheckStatus::error);
  // Nor does a second silent one start.
  runTask(manager->checkOnStartup());
  EXPECT_EQ(host.lookups(), 1);

  host.server.releaseHeld();
  ASSERT_TRUE(iterateUntil([&] { return silent->done; }));
  EXPECT_FALSE(manager->isChecking());
  EXPECT_TRUE(manager->available());
}

TEST_F(UpdateManagerTest, NoPublishedReleaseOrAFailureKeepsWhatIsOffered) {
  host.publish(ReleaseHost::release("1.5.0"));
  ASSERT_EQ(checkNow().status, UpdateCheckStatus::updateAvailable);
  ReleaseInfo offered = *manager->available();

  now += kHour;
  host.manifestStatus = 404;
  changes = 0;
  EXPECT_EQ(checkNow().status, UpdateCheckStatus::upToDate);
  EXPECT_EQ(manager->available(), offered);
  EXPECT_EQ(changes, 2);  // checking, then done
  ASSERT_TRUE(iterateUntil([&] { return lastCheck() == now; }));

  // A failed check records its time too, and says only "error".
  now += kHour;
  host.manifestStatus = 200;
  host.manifest += " ";
  flushDebugPrint();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(checkNow().status, UpdateCheckStatus::error);
  flushDebugPrint();
  EXPECT_TRUE(::testing::internal::GetCapturedStdout().starts_with(
      "UpdateClient: controllo aggiornamenti fallito: Firma del manifesto non valida\n#"));
  EXPECT_EQ(manager->available(), offered);
  ASSERT_TRUE(iterateUntil([&] { return lastCheck() == now; }));
}

TEST_F(UpdateManagerTest, WithoutAPreferencesStoreNothingIsStored) {
  host.publish(ReleaseHost::release("1.5.0"));
  UpdateManager manager(nullptr, "1.4.0", *api, true, [this] { return now; });
  runTask(manager.checkOnStartup());
  runTask(manager.checkOnStartup());
  EXPECT_EQ(host.lookups(), 2);  // no last check to hold the second one back
  manager.ignore();
  EXPECT_EQ(manager.ignoredVersion(), "1.5.0");
  EXPECT_FALSE(lastCheck());
  EXPECT_FALSE(preferences->getString(kIgnoredVersionKey));
}

}  // namespace
}  // namespace orvane
