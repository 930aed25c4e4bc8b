// The cluster screen and the reader's cluster section in a real window against the local
// news service, signed in as the demo user: the views of the shared page, the count line,
// the article on display left out of the section, failures with "Riprova", and the way
// from the feed's badge to the page that the screen and the section share.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app_screens.h"
#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "features/cluster/cluster_pages.h"
#include "features/cluster/cluster_screen.h"
#include "features/cluster/cluster_section.h"
#include "features/feed/feed_controller.h"
#include "features/feed/feed_screen.h"
#include "features/home/per_user_state.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::click;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::runTask;

// The demo account comes with its own articles, so ids and titles are looked up in the service by
// clusterOfSize() or supplied by answerNext(). The body is horizontal so that a screen and a
// section can stand side by side and show what they share.
class ClusterTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    runTask(services->get<AuthController>().login(service.demoEmail(), service.demoPassword()));
    window->add(body);
    window->set_default_size(1200, 800);
  }

  void TearDown() override {
    // The box lets go of the widgets before shownWidgets, which owns them, destroys them.
    for (auto& widget : shownWidgets) body.remove(*widget);
    shownWidgets.clear();
    AppWindowTest::TearDown();
  }

  // The demo user's first cluster of `size` articles, as the service lists it.
  json clusterOfSize(int size) {
    // Signs in apart from the app, so the search does not touch the pages the app keeps.
    std::string token = service.signInDemo()["access_token"];
    std::string cursor;
    // Follows the feed's cursor for at most 50 pages of 100, so 5000 items, which also ends the
    // search if the service kept handing out cursors.
    for (int page = 0; page < 50; ++page) {
      json feed = service.call("GET", "/feed?limit=100" + cursor, nullptr, token).json();
      for (const json& item : feed["items"]) {
        if (item.contains("cluster") && item["cluster"]["size"] == size) {
          std::string path = "/clusters/" + std::to_string(item["cluster"]["id"].get<int>());
          json cluster = service.call("GET", path, nullptr, token).json();
          // The search itself has just asked for this cluster. Resetting the counts lets the tests
          // compare requests() with exact numbers, starting from 0.
          service.resetRequestCounts();
          return cluster;
        }
      }
      // The last page has null instead of a cursor.
      if (!feed["next_cursor"].is_string()) break;
      cursor = "&cursor=" + feed["next_cursor"].get<std::string>();
    }
    // ADD_FAILURE() marks the test but does not stop it. The empty object has no "id", so a caller
    // that converts it to a number ends there with an exception.
    ADD_FAILURE() << "no cluster of " << size;
    return json::object();
  }

  // The next request for the cluster `id` is answered with `status` and `body`.
  void answerNext(std::int64_t id, int status, const json& body) {
    service.addFault({{"path", "/clusters/" + std::to_string(id)},
                      {"status", status},
                      {"envelope", false},
                      {"content_type", "application/json"},
                      {"body", body.dump()}});
  }
  void failNext(std::int64_t id) {
    // Used up by one request, so the "Riprova" that follows reaches the real cluster, unless the
    // test adds another failure.
    service.addFault({{"path", "/clusters/" + std::to_string(id)}, {"status", 500}});
  }
  int requests(std::int64_t id) {
    return service.requestCount("GET", "/clusters/" + std::to_string(id));
  }

  template <typename WidgetType>
  WidgetType& show(std::unique_ptr<WidgetType> widget) {
    WidgetType& shown = *widget;
    body.pack_start(shown, Gtk::PACK_EXPAND_WIDGET);
    shownWidgets.push_back(std::move(widget));
    window->show_all();
    return shown;
  }
  ClusterScreen& openScreen(std::int64_t id) {
    return show(std::make_unique<ClusterScreen>(*services, id));
  }
  ClusterSection& openSection(std::int64_t clusterId, int size, std::int64_t articleId) {
    // `size` is what the article's reference claims; it is passed on its own so that a test can
    // make it differ from the number of articles on the page.
    return show(
        std::make_unique<ClusterSection>(*services, ClusterRef{clusterId, size}, articleId));
  }

  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  // Clicks the button without running the loop, so that what follows at once is seen.
  void press(const std::string& key) {
    auto* button = dynamic_cast<Gtk::Button*>(shown(key));
    // This ASSERT ends the helper alone; the test goes on, marked as failed.
    ASSERT_NE(button, nullptr) << key;
    button->clicked();
  }
  std::string text(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(shown(key));
    return label != nullptr ? std::string(label->get_text()) : "<none>";
  }
  std::string title() {
    auto* screen = dynamic_cast<Gtk::Container*>(shown("cluster_screen"));
    // The bar is the screen's first child and the title the first label in it, so a label placed
    // before the title would be read in its place.
    auto* bar = dynamic_cast<Gtk::Container*>(screen->get_children().front());
    for (Gtk::Widget* child : bar->get_children()) {
      if (auto* label = dynamic_cast<Gtk::Label*>(child)) return label->get_text();
    }
    return "<none>";
  }
  ClusterPageState& page(std::int64_t id) { return services->get<ClusterPages>().get(id); }
  // A failed load counts as loaded too: the value just has to be no longer loading. Tests that
  // care about the result check it separately.
  bool loaded(std::int64_t id) { return !page(id).value().isLoading(); }
  Router& router() { return services->get<Router>(); }

  Gtk::Box body{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::vector<std::unique_ptr<Gtk::Widget>> shownWidgets;
};

std::string rowKey(const json& article) {
  return "cluster_article_" + std::to_string(article["id"].get<std::int64_t>());
}

TEST_F(ClusterTest, TheScreenLoadsThenShowsTheTitleTheCountLineAndEveryArticle) {
  json cluster = clusterOfSize(3);
  const std::int64_t id = cluster["id"];
  openScreen(id);
  // The main loop has not run since the screen was opened, so no answer can have been handled yet:
  // this is the first view, with the default title.
  EXPECT_NE(shown("cluster_loading"), nullptr);
  EXPECT_EQ(title(), "Copertura completa");

  ASSERT_TRUE(iterateUntil([&] { return shown("cluster_list") != nullptr; }));
  EXPECT_EQ(title(), cluster["title"].get<std::string>());
  EXPECT_EQ(text("cluster_count"), "3 fonti raccontano questa notizia");
  // The screen's title is a heading; each row reads its title, then its source and excerpt.
  const auto tree = testing::accessibleTree(*window);
  EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_HEADING, cluster["title"]), nullptr)
      << testing::dump(tree);
  for (const json& article : cluster["items"])
    EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_PUSH_BUTTON, article["title"]), nullptr)
        << testing::dump(tree);
  EXPECT_TRUE(testing::allReadable(tree));
  std::vector<Gtk::Widget*> rows;
  // A missing row gives a null here, which the loop below catches before the rows are used.
  for (const json& article : cluster["items"]) rows.push_back(shown(rowKey(article)));
  ASSERT_EQ(rows.size(), 3u);
  for (Gtk::Widget* row : rows) ASSERT_NE(row, nullptr);
  // In the page's order, in a column at most 760 wide within margins of 16.
  ASSERT_TRUE(iterateUntil([&] { return rows[0]->get_allocated_width() > 1; }));
  // The window is 1200 wide and holds nothing but this screen, so the limit applies: 760 less two
  // margins of 16 makes 728.
  EXPECT_EQ(rows[0]->get_allocated_width(), ClusterScreen::kMaxListWidth - 32);
  int x = 0, y0 = 0, y1 = 0, y2 = 0;
  // Positions are relative to each widget's parent, so they are converted to the window's to be
  // compared. `x` is filled in but plays no part.
  rows[0]->translate_coordinates(*window, 0, 0, x, y0);
  rows[1]->translate_coordinates(*window, 0, 0, x, y1);
  rows[2]->translate_coordinates(*window, 0, 0, x, y2);
  EXPECT_LT(y0, y1);
  EXPECT_LT(y1, y2);

  // The rows take the focus; Enter opens the focused one, a click another.
  rows[1]->grab_focus();
  pressKey(*window, GDK_KEY_Return);
  EXPECT_EQ(router().current().location,
            "/article/" + std::to_string(cluster["items"][1]["id"].get<int>()));
  click(*rows[2]);
  EXPECT_EQ(router().current().location,
            "/article/" + std::to_string(cluster["items"][2]["id"].get<int>()));
}

TEST_F(ClusterTest, OneArticleHasNoCountLineAndNoneShowsTheEmptyView) {
  // The answers are made up so that the page can have one article and no title, and then none at
  // all, whatever the demo data holds.
  answerNext(701, 200, {{"id", 701}, {"title", ""}, {"items", {{{"id", 41}, {"title", "Solo"}}}}});
  answerNext(702, 200, {{"id", 702}, {"title", "Vuota"}, {"items", json::array()}});
  ClusterScreen& one = openScreen(701);
  ASSERT_TRUE(iterateUntil([&] { return shown("cluster_article_41") != nullptr; }));
  EXPECT_EQ(shown("cluster_count"), nullptr);
  EXPECT_EQ(title(), "Copertura completa");  // an empty title keeps the default
  // The first screen has to go before the second opens, since the check for no "cluster_list"
  // searches the whole window.
  body.remove(one);
  shownWidgets.clear();

  openScreen(702);
  ASSERT_TRUE(iterateUntil([&] { return shown("cluster_empty") != nullptr; }));
  EXPECT_EQ(shown("cluster_list"), nullptr);
  EXPECT_EQ(title(), "Vuota");
}

TEST_F(ClusterTest, AFailureShowsItsMessageAndRiprovaLoadsThePageAgain) {
  const std::int64_t id = clusterOfSize(3)["id"];
  // One case is an error status, the other an answer of 200 whose id is a text instead of a
  // number. Both have to end in the same view with "Riprova", each with its own message.
  const struct {
    bool apiFailure;
    const char* message;
  } cases[] = {{true, "Errore simulato dal servizio di prova."},
               // A record of the wrong kind is a bad answer like any other.
               {false, "Il server ha risposto con un contenuto inatteso."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.apiFailure) {
      failNext(id);
    } else {
      answerNext(id, 200, {{"id", "sette"}, {"items", json::array()}});
    }
    // Pages are kept outside the screens that show them. Without this the second case would find
    // the page loaded by the first one's retry, and its bad answer would not be asked for.
    services->get<ClusterPages>().discard(id);
    ClusterScreen& screen = openScreen(id);
    ASSERT_TRUE(iterateUntil([&] { return shown("cluster_error") != nullptr; }));
    auto* error = dynamic_cast<ErrorStateView*>(shown("cluster_error"));
    EXPECT_EQ(error->message(), c.message);
    EXPECT_EQ(title(), "Copertura completa");
    // The failed load has been counted already, so the retry is measured as the difference:
    // exactly one more request.
    const int before = requests(id);
    press("cluster_retry");
    // press() did not run the loop, so the loading view is seen before the answer can replace it.
    EXPECT_NE(shown("cluster_loading"), nullptr);
    ASSERT_TRUE(iterateUntil([&] { return shown("cluster_list") != nullptr; }));
    EXPECT_EQ(requests(id), before + 1);
    body.remove(screen);
    shownWidgets.clear();
  }
}

TEST_F(ClusterTest, TheSectionCountsTheReferenceAndLeavesOutTheArticleOnDisplay) {
  json cluster = clusterOfSize(3);
  const std::int64_t id = cluster["id"];
  const json& current = cluster["items"][1];
  // The header's count is the reference's, not the page's.
  openSection(id, 5, current["id"]);
  EXPECT_EQ(text("cluster_section_title"), "Copertura completa · 5 fonti");
  EXPECT_NE(shown("cluster_section_loading"), nullptr);

  ASSERT_TRUE(iterateUntil([&] { return loaded(id); }));
  EXPECT_EQ(shown("cluster_section_loading"), nullptr);
  EXPECT_EQ(text("cluster_section_title"), "Copertura completa · 5 fonti");
  for (const json& article : cluster["items"]) {
    std::string key = "cluster_reader_item_" + std::to_string(article["id"].get<int>());
    // Both directions in one line: the article on display must have no row, the other two must
    // have one.
    EXPECT_EQ(shown(key) != nullptr, article != current) << key;
  }
  click(*shown("cluster_reader_item_" + std::to_string(cluster["items"][0]["id"].get<int>())));
  EXPECT_EQ(router().current().location,
            "/article/" + std::to_string(cluster["items"][0]["id"].get<int>()));
}

TEST_F(ClusterTest, TheSectionShowsNothingForOnlyTheArticleOnDisplayOrAnUnknownCluster) {
  answerNext(703, 200,
             {{"id", 703}, {"title", "Una"}, {"items", {{{"id", 41}, {"title", "Solo"}}}}});
  // The page holds just article 41, the one on display, so nothing is left to list, although the
  // reference speaks of 2.
  openSection(703, 2, 41);
  openSection(999999, 3, 41);  // the service knows no such cluster: 404
  ASSERT_TRUE(iterateUntil([&] { return loaded(703) && loaded(999999); }));
  // An unknown cluster is an error of the page, yet the section stays hidden; the failure with
  // status 500 in the next test shows a notice instead.
  EXPECT_TRUE(page(999999).value().hasError());
  EXPECT_EQ(shown("cluster_section"), nullptr);
  EXPECT_EQ(shown("cluster_section_title"), nullptr);
}

TEST_F(ClusterTest, ASectionFailureShowsTheNoticeAndRiprovaLoadsAgain) {
  json cluster = clusterOfSize(3);
  const std::int64_t id = cluster["id"];
  failNext(id);
  openSection(id, 3, cluster["items"][0]["id"]);
  ASSERT_TRUE(iterateUntil([&] { return shown("cluster_section_retry") != nullptr; }));
  EXPECT_EQ(text("cluster_section_unavailable"), "Copertura non disponibile al momento.");
  // The count comes from the reference, so the header is complete even when the page could not be
  // loaded.
  EXPECT_EQ(text("cluster_section_title"), "Copertura completa · 3 fonti");

  press("cluster_section_retry");
  EXPECT_NE(shown("cluster_section_loading"), nullptr);
  ASSERT_TRUE(iterateUntil([&] { return loaded(id); }));
  EXPECT_EQ(shown("cluster_section_unavailable"), nullptr);
  EXPECT_NE(shown("cluster_reader_item_" + std::to_string(cluster["items"][1]["id"].get<int>())),
            nullptr);
  // The failed load and the retry; showing the section again does not ask a third time.
  EXPECT_EQ(requests(id), 2);
}

TEST_F(ClusterTest, TheFeedBadgeOpensTheScreenThatSharesThePageWithTheReadersSection) {
  json cluster = clusterOfSize(3);
  const std::int64_t id = cluster["id"];
  const json& member = cluster["items"][0];
  // A feed of this one article, so its badge is sure to be in the first page that the screen
  // shows.
  service.addFault({{"path", "/feed"},
                    {"status", 200},
                    {"envelope", false},
                    {"content_type", "application/json"},
                    {"body", json({{"items", {member}}, {"next_cursor", nullptr}}).dump()}});
  FeedScreen& feed = show(std::make_unique<FeedScreen>(*services));
  ASSERT_TRUE(iterateUntil([&] {
    return shown("cluster_badge_" + std::to_string(member["id"].get<int>())) != nullptr;
  }));
  click(*shown("cluster_badge_" + std::to_string(member["id"].get<int>())));
  ASSERT_EQ(router().current().location, "/clusters/" + std::to_string(id));
  // The feed is closed first; the click on its badge changed the location but did not replace it
  // in the window.
  body.remove(feed);
  shownWidgets.clear();

  // The screen the route builds, and the reader's section of another member.
  std::unique_ptr<Gtk::Widget> built = appScreens().build(*services, router().current().location);
  ASSERT_NE(dynamic_cast<ClusterScreen*>(built.get()), nullptr);
  show(std::move(built));
  // The section is for the second member, so the first one, `member`, gets a row in both views.
  openSection(id, 3, cluster["items"][1]["id"]);
  const std::string screenRow = rowKey(member);
  const std::string sectionRow = "cluster_reader_item_" + std::to_string(member["id"].get<int>());
  ASSERT_TRUE(iterateUntil([&] { return shown(screenRow) && shown(sectionRow); }));
  // The screen and the section ask for the same id and wait for the same page, so one request
  // serves both.
  EXPECT_EQ(requests(id), 1);

  // A failed load shows on both; "Riprova" on either loads the one page again for both.
  failNext(id);
  // Dropping the page reaches the widgets already open: they ask for it again by themselves, and
  // that request meets the failure set just before.
  services->get<ClusterPages>().discard(id);
  auto bothFailed = [&] { return shown("cluster_error") && shown("cluster_section_retry"); };
  ASSERT_TRUE(iterateUntil(bothFailed));
  // The retry from the screen is made to fail as well, so that the section's "Riprova" has
  // something left to retry. Each press is followed by a look at the other view, which must be
  // loading too.
  failNext(id);
  press("cluster_retry");
  EXPECT_NE(shown("cluster_section_loading"), nullptr);
  ASSERT_TRUE(iterateUntil(bothFailed));
  press("cluster_section_retry");
  EXPECT_NE(shown("cluster_loading"), nullptr);
  ASSERT_TRUE(iterateUntil([&] { return shown(screenRow) && shown(sectionRow); }));
  // One for the first load, one after the discard, one for the screen's retry and one for the
  // section's.
  EXPECT_EQ(requests(id), 4);

  // A new user's session drops the page; both load it again.
  PerUserState(*services).discardAll();
  // The page is dropped and both views go back to loading at once, before the loop has run, so the
  // rows of the former session do not linger.
  EXPECT_NE(shown("cluster_loading"), nullptr);
  EXPECT_NE(shown("cluster_section_loading"), nullptr);
  ASSERT_TRUE(iterateUntil([&] { return shown(screenRow) && shown(sectionRow); }));
  // One more than before: the reload is shared as well.
  EXPECT_EQ(requests(id), 5);
}

TEST_F(ClusterTest, DISABLED_Screenshots) {
  json cluster = clusterOfSize(3);
  const std::int64_t id = cluster["id"];
  openScreen(id);
  // Cluster 999 is made to fail so that the picture has the section's notice beside the loaded
  // screen and the loaded section.
  failNext(999);
  openSection(999, 3, 1);
  openSection(id, 3, cluster["items"][0]["id"]);
  // Both pages must have ended, one loaded and the other failed, or a loading view would be in the
  // picture.
  ASSERT_TRUE(iterateUntil([&] { return loaded(id) && loaded(999); }));
  for (bool dark : {false, true}) {
    theme->apply(dark);
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, std::string("cluster-") + (dark ? "dark" : "light"));
  }
}

}  // namespace
}  // namespace orvane
