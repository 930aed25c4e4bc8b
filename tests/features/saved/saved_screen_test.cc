// The saved section in a real window against the local news service, signed in as a user
// of its own, with the program's store in a home folder of the test's own: the local copy
// under the offline banner, the rows and their keys, removing, an unreadable answer, the
// empty view, paging by scrolling, and pull-to-refresh without connection.
#include "features/saved/saved_screen.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/auth/auth_controller.h"
#include "core/db/account_stores.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/banners.h"
#include "core/ui/transient_messages.h"
#include "features/article/article_body.h"
#include "features/article/article_screen.h"
#include "features/feed/feed_repository.h"
#include "features/saved/saved_controller.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::runTask;

// The base fixture supplies the window, the program's services, the local service and the home
// folder. The screen and the tests take the same SavedController from the services, so a test can
// wait on the controller's state and then look at the widgets, which are found by key. Articles
// are put on the service or in the store separately, so that the rows shown tell which of the two
// they came from.
class SavedScreenTest : public testing::OwnHomeAppWindowTest {
 protected:
  void SetUp() override {
    OwnHomeAppWindowTest::SetUp();
    // A skip in the base class ends just its own SetUp, so it must be checked here before the
    // window and services are used.
    if (IsSkipped()) return;
    // Makes sure the store lies in the test's home folder before anything is written, so that a
    // user's real saved articles are never touched.
    ASSERT_EQ(AppDatabase::defaultPath()->parent_path(), home());
    static int users = 0;
    const std::string email = "salvati" + std::to_string(++users) + "@orvane.test";
    // This token belongs to the direct calls that stand for another device. The program signs in
    // by itself with the login below.
    accessToken = service.registerAccount(email).at("access_token").get<std::string>();
    runTask(services->get<AuthController>().login(email, "una-password-di-prova"));
    feedPage = runTask(services->get<FeedRepository>().fetchFeed()).items;
    // Collects the messages shown to the user in order, so tests can check both their text and
    // their number.
    services->get<TransientMessages>().signalShow().connect(
        [this](const std::string& text) { messages.push_back(text); });
    window->set_default_size(900, 700);
  }

  void TearDown() override {
    // The screen sits in the window and uses the services, so it is destroyed while both still
    // exist, before the base class takes them down.
    screen.reset();
    AppWindowTest::TearDown();
  }

  // Faults and stored articles have to be in place before this call, because the first load is
  // over when it returns. It also waits for the screen to be mapped, since focus and key presses
  // need widgets that are on display.
  SavedScreen& open() {
    screen = std::make_unique<SavedScreen>(*services);
    window->add(*screen);
    window->show_all();
    EXPECT_TRUE(iterateUntil([&] { return !saved().value().isLoading() && screen->get_mapped(); }));
    return *screen;
  }

  // Saved on the service only, as another device would.
  void saveElsewhere(const std::vector<Article>& articles) {
    // As the articles are saved in turn, the last one given is the newest and heads the list.
    for (const Article& article : articles) {
      ASSERT_EQ(service
                    .call("POST", "/articles/" + std::to_string(article.id) + "/save", nullptr,
                          accessToken)
                    .status,
                204);
    }
  }
  void cutConnection() { service.addFault({{"path", "/saved"}, {"drop", true}, {"times", 0}}); }
  std::size_t localCount() { return runTask(database().localSavedArticles()).size(); }

  SavedController& saved() { return services->get<SavedController>(); }
  // Asked for on each call, because the store depends on the account that is signed in.
  AppDatabase& database() { return services->get<AccountStores>().current(); }
  // Null when no widget has the key, which the tests read as not shown.
  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  Gtk::Widget* row(const Article& article) { return shown("saved_" + std::to_string(article.id)); }
  int savedRequests() { return service.requestCount("GET", "/saved"); }

  std::unique_ptr<SavedScreen> screen;
  std::vector<Article> feedPage;
  std::vector<std::string> messages;
  std::string accessToken;

 private:
};

TEST_F(SavedScreenTest, OfflineTheLocalCopyShowsUnderTheBannerAndTheRowsAnswerTheKeys) {
  // Saved in the store alone. The service knows nothing of these two, so rows for them can come
  // from nowhere but the local copy.
  runTask(database().saveArticle(feedPage[1]));
  runTask(database().saveArticle(feedPage[0]));
  cutConnection();
  open();
  ASSERT_NE(shown("offline_banner"), nullptr);
  Gtk::Widget* first = row(feedPage[0]);
  Gtk::Widget* second = row(feedPage[1]);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  // A shared parent shows that both rows belong to one list, which the arrow keys below rely on.
  EXPECT_EQ(first->get_parent(), second->get_parent());
  EXPECT_EQ(shown("saved_empty"), nullptr);
  // The remove button of each row, with its tooltip as its accessible name.
  auto* remove = shown("saved_remove_" + std::to_string(feedPage[0].id));
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(remove->get_tooltip_text(), "Rimuovi dai salvati");
  // A screen reader hears each row and reaches its remove button, named with the row's
  // article, inside it.
  const auto tree = testing::accessibleTree(*screen);
  // The tooltip is the same on every row, so the accessible name adds the article's title;
  // otherwise a screen reader would announce identical buttons.
  for (const Article& article : {feedPage[0], feedPage[1]}) {
    const auto* tile = testing::findAccessible(tree, ATK_ROLE_PUSH_BUTTON, article.title);
    const auto* button = testing::findAccessible(tree, ATK_ROLE_PUSH_BUTTON,
                                                 "Rimuovi dai salvati: " + article.title);
    ASSERT_TRUE(tile != nullptr && button != nullptr) << testing::dump(tree);
    EXPECT_TRUE(testing::isInside(tree, *button, *tile));
  }
  EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_INFO_BAR, OfflineBanner::kText), nullptr);
  EXPECT_TRUE(testing::allReadable(tree));

  // Local order within one second is any: the rows follow the state.
  const std::vector<Article>& items = saved().value().value().items;
  // Taken from the controller's order and not from feedPage, since Down must lead from the upper
  // row to the lower one.
  Gtk::Widget* top = row(items[0]);
  Gtk::Widget* below = row(items[1]);
  top->grab_focus();
  pressKey(*window, GDK_KEY_Down);
  EXPECT_TRUE(below->has_focus());
  pressKey(*window, GDK_KEY_Up);
  EXPECT_TRUE(top->has_focus());
  pressKey(*window, GDK_KEY_Return);
  // Down and Up have brought the focus back to the top row, so Return opens items[0].
  EXPECT_EQ(services->get<Router>().current().location, "/article/" + std::to_string(items[0].id));
}

TEST_F(SavedScreenTest, RemovingTellsTheUserARefusalKeepsTheRowAndTheLastLeavesTheEmptyView) {
  saveElsewhere({feedPage[1], feedPage[0]});
  open();
  ASSERT_NE(row(feedPage[0]), nullptr);
  EXPECT_EQ(shown("offline_banner"), nullptr);

  // With the mouse: the click is the button's, not the row's.
  const std::string location = services->get<Router>().current().location;
  ASSERT_TRUE(testing::mouseClick(*shown("saved_remove_" + std::to_string(feedPage[0].id))));
  // The row goes once the service has agreed, not at the click, so its disappearance is waited
  // for.
  ASSERT_TRUE(iterateUntil([&] { return row(feedPage[0]) == nullptr; }));
  EXPECT_EQ(services->get<Router>().current().location, location);
  EXPECT_EQ(messages, std::vector<std::string>{"Articolo rimosso dai salvati"});

  // Delete on the focused row; the service refuses: its message, and the row stays.
  saveElsewhere({feedPage[2]});
  pressKey(*window, GDK_KEY_F5);
  // Waiting for the end of the refresh as well keeps its answer from arriving in the middle of the
  // removals below.
  ASSERT_TRUE(iterateUntil([&] { return row(feedPage[2]) != nullptr && !screen->refreshing(); }));
  // The fault answers one request. The first Delete is refused, and the second, on the same row,
  // reaches the service.
  service.addFault({{"path", "/articles/" + std::to_string(feedPage[1].id) + "/save"},
                    {"method", "DELETE"},
                    {"status", 502},
                    {"message", "Servizio in panne."}});
  row(feedPage[1])->grab_focus();
  pressKey(*window, GDK_KEY_Delete);
  ASSERT_TRUE(iterateUntil([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages.back(), "Servizio in panne.");
  EXPECT_NE(row(feedPage[1]), nullptr);

  // Removed, the next row takes the focus; the last one leaves the empty view.
  pressKey(*window, GDK_KEY_Delete);
  ASSERT_TRUE(iterateUntil([&] { return row(feedPage[1]) == nullptr; }));
  // Two rows were left, so the focus has to move to the other one. The last Delete depends on it,
  // as no row is focused by hand again.
  EXPECT_TRUE(row(feedPage[2])->has_focus());
  EXPECT_EQ(messages.back(), "Articolo rimosso dai salvati");
  pressKey(*window, GDK_KEY_Delete);
  ASSERT_TRUE(iterateUntil([&] { return shown("saved_empty") != nullptr; }));
}

// An unreadable answer is a bad answer like any other: the local copy under the banner.
TEST_F(SavedScreenTest, AnUnreadableListShowsTheLocalCopyAndARefreshTheList) {
  // The store holds one article and the service another, so the row that appears tells which list
  // is shown.
  runTask(database().saveArticle(feedPage[1]));
  saveElsewhere({feedPage[0]});
  // Status 200 and valid JSON, but items is not a list. The fault is used up by the first load, so
  // F5 gets the real answer.
  service.addFault({{"path", "/saved"},
                    {"status", 200},
                    {"envelope", false},
                    {"content_type", "application/json"},
                    {"body", R"({"items": "not a list"})"}});
  open();
  EXPECT_NE(shown("offline_banner"), nullptr);
  EXPECT_NE(row(feedPage[1]), nullptr);
  EXPECT_EQ(row(feedPage[0]), nullptr);
  pressKey(*window, GDK_KEY_F5);
  ASSERT_TRUE(iterateUntil([&] { return row(feedPage[0]) != nullptr && !screen->refreshing(); }));
  EXPECT_EQ(shown("offline_banner"), nullptr);
}

TEST_F(SavedScreenTest, ScrollingToTheEndReachesEverySavedArticle) {
  std::vector<Article> sixty;
  FeedQuery next;
  while (sixty.size() < 60) {
    FeedPage page = runTask(services->get<FeedRepository>().fetchFeed(next));
    sixty.insert(sixty.end(), page.items.begin(), page.items.end());
    next.cursor = page.nextCursor;
  }
  sixty.resize(60);
  saveElsewhere(sixty);
  // Reset before the screen opens, so that the first page is counted too.
  service.resetRequestCounts();
  open();
  auto position = screen->scrollPosition();
  // The end moves down each time rows are added, so the position is set again on every round until
  // all sixty rows exist.
  ASSERT_TRUE(iterateUntil([&] {
    position->set_value(position->get_upper() - position->get_page_size());
    for (const Article& article : sixty) {
      if (row(article) == nullptr) return false;
    }
    return true;
  }));
  // Fifty articles and then ten. Reaching the end again, during the second load or after it, must
  // send no further request.
  EXPECT_EQ(savedRequests(), 2);
}

TEST_F(SavedScreenTest, PullingWithoutConnectionAndAnEmptyStoreKeepsTheRowsAndAddsTheBanner) {
  saveElsewhere({feedPage[1], feedPage[0]});
  open();
  // The store is emptied only after the first load's copy is complete, or the copy could fill it
  // again.
  ASSERT_TRUE(iterateUntil([&] { return localCount() == 2; }));
  runTask(database().unsaveArticle(feedPage[0].id));
  runTask(database().unsaveArticle(feedPage[1].id));
  cutConnection();

  auto* indicator = dynamic_cast<Gtk::Revealer*>(shown("saved_refreshing"));
  ASSERT_NE(indicator, nullptr);
  bool indicated = false;
  // The indicator may open and close between two checks of the loop, so the signal records that it
  // was open at some point.
  indicator->property_reveal_child().signal_changed().connect(
      [&] { indicated = indicated || indicator->get_reveal_child(); });
  // GTK emits this signal when a scrolled window is pulled past its edge; sending it directly
  // spares the test a simulated touch gesture.
  g_signal_emit_by_name(shown("saved_list")->gobj(), "edge-overshot", GTK_POS_TOP);
  // Right after the signal the refresh may not have begun, and refreshing() alone would end the
  // wait too early.
  ASSERT_TRUE(iterateUntil([&] { return indicated && !screen->refreshing(); }));
  EXPECT_FALSE(indicator->get_reveal_child());
  EXPECT_NE(shown("offline_banner"), nullptr);
  EXPECT_NE(row(feedPage[0]), nullptr);
  EXPECT_NE(row(feedPage[1]), nullptr);
}

// Saved from a feed card, never opened: the reader offline shows what it shows online.
TEST_F(SavedScreenTest, AnArticleSavedFromItsCardReadsWholeOffline) {
  // Looks for a card with everything the reader can show: a summary and topics on the card itself,
  // and a full text that the service has and the card lacks.
  const Article* card = nullptr;
  for (const Article& article : feedPage) {
    if (!article.aiSummary || article.topics.empty()) continue;
    const json whole =
        service.call("GET", "/articles/" + std::to_string(article.id), nullptr, accessToken)
            .json()["item"];
    if (whole.value("content", "") != "") {
      card = &article;
      break;
    }
  }
  ASSERT_NE(card, nullptr) << "no card with a summary, topics and a full text";
  // The card has to come without its text, or the save would have nothing to fetch.
  ASSERT_FALSE(card->content);
  runTask(database().replaceCachedFeed({}));  // nothing left of earlier tests
  const std::string path = "/articles/" + std::to_string(card->id);
  // The search above requested the same path, so the counts start again here and the one GET
  // checked below belongs to the save.
  service.resetRequestCounts();

  runTask(saved().save(*card));
  // save returns before the full text is in the store, so the connection may be cut only after
  // this wait.
  ASSERT_TRUE(iterateUntil([&] {
    std::optional<Article> stored = runTask(database().articleById(card->id));
    return stored && stored->content;
  }));
  EXPECT_EQ(service.requestCount("GET", path), 1);

  // Reading this article now fails, so whatever the reader shows comes from the store.
  service.addFault({{"path", path}, {"method", "GET"}, {"drop", true}, {"times", 0}});
  ArticleScreen reader(*services, card->id);
  window->add(reader);
  window->show_all();
  ASSERT_TRUE(iterateUntil([&] { return !reader.state().loading && reader.get_mapped(); }));
  EXPECT_EQ(shown("article_no_full_text"), nullptr);
  auto* body = dynamic_cast<ArticleBody*>(shown("article_body"));
  ASSERT_NE(body, nullptr);
  // The text can reach the buffer after the widget appears, hence a wait and not a single look.
  EXPECT_TRUE(iterateUntil([&] { return !body->get_buffer()->get_text().empty(); }));
  EXPECT_NE(shown("article_summary_card"), nullptr);
  for (const Topic& topic : card->topics) EXPECT_NE(shown("article_topic_" + topic.slug), nullptr);
  // The reader is a local object that ends with the test, so it is taken out of the window first.
  window->remove();
}

}  // namespace
}  // namespace orvane
