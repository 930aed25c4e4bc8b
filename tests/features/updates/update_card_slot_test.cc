// The update card's slots against the local news service, whose demo release is newer
// than the program: the one at the top of the feed and a second one, as the settings list
// has, each with its own card; "Ignora" in one hides both at once.
#include "features/updates/update_card_slot.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "core/auth/auth_controller.h"
#include "core/service_container.h"
#include "core/updates/update_manager.h"
#include "features/feed/feed_screen.h"
#include "features/updates/update_card.h"
#include "support/app_window_test.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::click;
using testing::findAllByKey;
using testing::findByKey;
using testing::iterateUntil;
using testing::runTask;

class UpdateCardSlotTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    // The update check asks the local service, whose demo release is newer than the program.
    g_setenv("ORVANE_UPDATE_HOST", service.origin().c_str(), TRUE);
    runTask(services->get<AuthController>().login(service.demoEmail(), service.demoPassword()));
    feed = std::make_unique<FeedScreen>(*services);
    second = std::make_unique<UpdateCardSlot>(*services);
    second->set_name("second_update_slot");
    body.pack_start(*second, Gtk::PACK_SHRINK);
    body.pack_start(*feed, Gtk::PACK_EXPAND_WIDGET);
    window->add(body);
    window->set_default_size(900, 700);
    window->show_all();
  }

  void TearDown() override {
    if (feed) window->remove();
    feed.reset();
    second.reset();
    AppWindowTest::TearDown();
  }

  UpdateManager& manager() { return services->get<UpdateManager>(); }
  std::vector<Gtk::Widget*> cards() { return findAllByKey(*window, "update-card"); }
  Gtk::Widget* shownIn(const std::string& slot, const std::string& key) {
    Gtk::Widget* place = findByKey(*window, slot);
    return place != nullptr ? findByKey(*place, key) : nullptr;
  }

  Gtk::Box body{Gtk::ORIENTATION_VERTICAL, 0};
  std::unique_ptr<FeedScreen> feed;
  std::unique_ptr<UpdateCardSlot> second;
};

TEST_F(UpdateCardSlotTest, EachSlotHasItsCardAndIgnoreHidesBothAtOnce) {
  EXPECT_EQ(findByKey(*window, "feed_update_slot"), nullptr);
  EXPECT_EQ(findByKey(*window, "second_update_slot"), nullptr);
  EXPECT_TRUE(cards().empty());

  ASSERT_EQ(runTask(manager().checkNow()).status, UpdateCheckStatus::updateAvailable);
  ASSERT_TRUE(iterateUntil([&] {
    return shownIn("feed_update_slot", "update.download") != nullptr &&
           shownIn("second_update_slot", "update.download") != nullptr;
  }));
  EXPECT_EQ(cards().size(), 2u);

  click(*shownIn("feed_update_slot", "update.ignore"));
  // Without a turn of the main loop.
  EXPECT_EQ(findByKey(*window, "feed_update_slot"), nullptr);
  EXPECT_EQ(findByKey(*window, "second_update_slot"), nullptr);
  // The cards go soon after; a later release gets fresh ones.
  EXPECT_TRUE(iterateUntil([&] { return cards().empty(); }));
}

// Pictures of the feed with the card in both themes, for people to look at:
// scripts/screenshots takes them; the tests never run this.
TEST_F(UpdateCardSlotTest, DISABLED_Screenshots) {
  ASSERT_EQ(runTask(manager().checkNow()).status, UpdateCheckStatus::updateAvailable);
  ASSERT_TRUE(iterateUntil([&] { return shownIn("feed_update_slot", "update.download"); }));
  second->hide();
  for (bool dark : {false, true}) {
    theme->apply(dark);
    // The card's rows take the new colours one nesting level after the other.
    testing::waitForStillPicture(*window);
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, std::string("update-card-feed") + (dark ? "-dark" : "-light"));
  }
}

}  // namespace
}  // namespace orvane
