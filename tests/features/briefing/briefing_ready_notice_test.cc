// The desktop hears when today's briefing becomes ready, against the local news service:
// only while the window is not the active one and the preference allows it; the
// notification's default action opens the briefing.
#include "features/briefing/briefing_ready_notice.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/utils/preferences_store.h"
#include "features/briefing/briefing_repository.h"
#include "features/briefing/briefing_routes.h"
#include "support/app_window_test.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using testing::iterateUntil;
using testing::runTask;

class BriefingReadyNoticeTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    preferences = runTask(PreferencesStore::open(home / "preferences.json"));
    services = std::make_unique<ServiceContainer>(
        ServiceContainer::Overrides{.preferences = preferences, .installedVersion = "1.0.0"});
    runTask(services->get<AuthController>().login(service.demoEmail(), service.demoPassword()));
    // Today's briefing exists on the service; each case first hears it is not ready.
    runTask(services->get<BriefingRepository>().generateToday());
    window->set_default_size(300, 200);
    other.set_default_size(300, 200);
    window->show();
    other.show();
  }

  void TearDown() override {
    notice.reset();
    AppWindowTest::TearDown();
  }

  bool activate(Gtk::Window& shown) {
    shown.present();
    return iterateUntil([&] { return shown.is_active(); });
  }

  // Today's state as a new watcher first reads it: known and not ready.
  void startNotReady() {
    notice.reset();
    service.addFault(
        {{"path", "/briefings/today"}, {"method", "GET"}, {"status", 404}, {"times", 1}});
    services->get<BriefingTodayHolder>().discard();
    notice = std::make_unique<BriefingReadyNotice>(
        *services, *window, [this](const Glib::RefPtr<Gio::Notification>&) { ++sent; });
    ASSERT_TRUE(iterateUntil([&] {
      const BriefingToday* today = todayState();
      return today != nullptr && !today->briefing;
    }));
  }

  const BriefingToday* todayState() {
    return services->get<BriefingTodayHolder>().controller().value().valueOrNull();
  }

  testing::TempDir home;
  std::shared_ptr<PreferencesStore> preferences;
  Gtk::Window other;
  std::unique_ptr<BriefingReadyNotice> notice;
  int sent = 0;
};

TEST_F(BriefingReadyNoticeTest, OnlyAnUnwatchedWindowWithTheNoticeOnHearsOfTheReadyBriefing) {
  const struct {
    const char* what;
    bool windowActive;
    std::optional<bool> preference;
    int notifications;
  } cases[] = {
      {"in the background", false, std::nullopt, 1},
      {"looked at", true, std::nullopt, 0},
      {"turned off", false, false, 0},
      {"turned on again", false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.preference)
      runTask(preferences->setBool(BriefingReadyNotice::kPreferenceKey, *c.preference));
    EXPECT_EQ(BriefingReadyNotice::enabled(*services), c.preference.value_or(true));
    ASSERT_TRUE(activate(c.windowActive ? *window : other));
    startNotReady();
    sent = 0;
    runTask(services->get<BriefingTodayHolder>().refresh());
    ASSERT_NE(todayState(), nullptr);
    ASSERT_TRUE(todayState()->briefing.has_value());
    EXPECT_EQ(sent, c.notifications);
    // Refreshed again while ready: nothing new to tell.
    runTask(services->get<BriefingTodayHolder>().refresh());
    EXPECT_EQ(sent, c.notifications);
  }

  // A briefing already ready when first read is no news.
  notice.reset();
  sent = 0;
  notice = std::make_unique<BriefingReadyNotice>(
      *services, *window, [this](const Glib::RefPtr<Gio::Notification>&) { ++sent; });
  runTask(services->get<BriefingTodayHolder>().refresh());
  EXPECT_EQ(sent, 0);

  // The notification's default action opens today's briefing.
  window->get_application()->activate_action(BriefingReadyNotice::kOpenAction);
  EXPECT_EQ(services->get<Router>().current().location, kBriefingTodayPath);
}

}  // namespace
}  // namespace orvane
