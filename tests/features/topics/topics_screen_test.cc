// The topics section and the topic feed screen in a real window against the local news
// service, each test as a user of its own: chips and tiles by key with their texts,
// following and unfollowing by pointer and keyboard with their messages and refusals, the
// empty and error views, and the topic feed's title, follow button, rows, paging, views
// and kept state.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_screens.h"
#include "core/auth/auth_controller.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/growing_rows.h"
#include "core/ui/scroll_end.h"
#include "core/ui/status_views.h"
#include "core/ui/transient_messages.h"
#include "features/home/per_user_state.h"
#include "features/topics/topic_feed_controller.h"
#include "features/topics/topic_feed_screen.h"
#include "features/topics/topics_controller.h"
#include "features/topics/topics_repository.h"
#include "features/topics/topics_routes.h"
#include "features/topics/topics_screen.h"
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

class TopicsScreenTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    static int users = 0;
    const std::string email = "argomenti" + std::to_string(++users) + "@orvane.test";
    accessToken = service.registerAccount(email).at("access_token").get<std::string>();
    runTask(services->get<AuthController>().login(email, "una-password-di-prova"));
    services->get<TransientMessages>().signalShow().connect(
        [this](const std::string& text) { messages.push_back(text); });
    window->add(body);
    window->set_default_size(900, 700);
  }

  void TearDown() override {
    for (auto& widget : shownWidgets) body.remove(*widget);
    shownWidgets.clear();
    AppWindowTest::TearDown();
  }

  json overview() { return service.call("GET", "/topics", nullptr, accessToken).json(); }
  void followOnService(const std::string& slug) {
    ASSERT_EQ(service.call("PUT", "/topics/" + slug + "/follow", nullptr, accessToken).status, 204);
  }
  void answerNext(const std::string& path, const json& body) {
    service.addFault({{"path", path},
                      {"status", 200},
                      {"envelope", false},
                      {"content_type", "application/json"},
                      {"body", body.dump()}});
  }
  void refuseNext(const std::string& method, const std::string& path) {
    service.addFault({{"path", path}, {"method", method}, {"status", 502}});
  }

  template <typename WidgetType>
  WidgetType& show(std::unique_ptr<WidgetType> widget) {
    WidgetType& shown = *widget;
    body.pack_start(shown, Gtk::PACK_EXPAND_WIDGET);
    shownWidgets.push_back(std::move(widget));
    window->show_all();
    return shown;
  }
  TopicsScreen& openSection() { return show(std::make_unique<TopicsScreen>(*services)); }
  // The screen the route of `location` builds.
  Gtk::Widget& openRoute(const std::string& location) {
    std::unique_ptr<Gtk::Widget> built = appScreens().build(*services, location);
    EXPECT_NE(dynamic_cast<TopicFeedScreen*>(built.get()), nullptr) << location;
    return show(std::move(built));
  }
  void closeAll() {
    for (auto& widget : shownWidgets) body.remove(*widget);
    shownWidgets.clear();
  }

  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  bool shows(const std::string& key) { return shown(key) != nullptr; }
  std::string text(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(shown(key));
    return label != nullptr ? std::string(label->get_text()) : "<none>";
  }
  // Every label's text below `key`, in order.
  std::vector<std::string> texts(const std::string& key) {
    std::vector<std::string> result;
    if (Gtk::Widget* root = shown(key)) collectTexts(*root, result);
    return result;
  }
  static void collectTexts(Gtk::Widget& widget, std::vector<std::string>& result) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      if (label->get_visible()) result.push_back(label->get_text());
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collectTexts(*child, result);
    }
  }
  std::string title() {
    auto* screen = dynamic_cast<Gtk::Container*>(shown("topic_feed_screen"));
    auto* bar = dynamic_cast<Gtk::Container*>(screen->get_children().front());
    for (Gtk::Widget* child : bar->get_children()) {
      if (auto* label = dynamic_cast<Gtk::Label*>(child)) return label->get_text();
    }
    return "<none>";
  }
  // Where the widget `key` stands in the window.
  int top(const std::string& key) {
    int x = 0, y = 0;
    shown(key)->translate_coordinates(*window, 0, 0, x, y);
    return y;
  }
  TopicsController& topics() { return services->get<TopicsController>(); }
  bool topicsLoaded() { return topics().value().hasData(); }
  Router& router() { return services->get<Router>(); }
  int feedRequests() { return service.requestCount("GET", "/feed"); }

  Gtk::Box body{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::vector<std::unique_ptr<Gtk::Widget>> shownWidgets;
  std::vector<std::string> messages;
  std::string accessToken;
};

TEST_F(TopicsScreenTest, ChipsAndTilesFollowAndUnfollowByPointerAndKeyboard) {
  followOnService("calcio");
  json start = overview();
  std::vector<std::string> trending;
  for (const json& topic : start["trending"]) trending.push_back(topic["slug"]);
  for (const char* slug : {"mercati", "programmazione", "laghi"})
    ASSERT_NE(std::find(trending.begin(), trending.end(), slug), trending.end()) << slug;
  service.resetRequestCounts();
  openSection();
  ASSERT_TRUE(iterateUntil([&] { return shows("followed_topic_calcio"); }));
  EXPECT_EQ(text("topics_followed_title"), "Seguiti");
  EXPECT_EQ(text("topics_followed_subtitle"), "1 argomento");
  EXPECT_EQ(text("topics_trending_title"), "Di tendenza");
  EXPECT_EQ(text("topics_trending_subtitle"), "Gli argomenti più presenti nelle tue fonti");
  EXPECT_EQ(shown("followed_topic_remove_calcio")->get_tooltip_text(),
            "Smettere di seguire Calcio");
  const auto tree = testing::accessibleTree(*window);
  EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_HEADING, "Di tendenza"), nullptr);
  EXPECT_TRUE(testing::allReadable(tree));
  for (const json& topic : start["trending"]) {
    const std::string slug = topic["slug"];
    SCOPED_TRACE(slug);
    ASSERT_TRUE(shows("topic_follow_" + slug));
    // Each "Segui" says which topic it follows; each tile reads its count after its name.
    const std::string label = topic["label"];
    EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_PUSH_BUTTON, "Segui " + label), nullptr);
    const std::string count = std::to_string(topic["count"].get<int>()) + " articoli";
    EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [&](const testing::AccessibleNode& node) {
      return node.role == ATK_ROLE_PUSH_BUTTON && node.name == label && node.description == count;
    })) << testing::dump(tree);
    EXPECT_EQ(texts("trending_topic_" + slug),
              (std::vector<std::string>{topic["label"],
                                        std::to_string(topic["count"].get<int>()) + " articoli"}));
  }
  ASSERT_TRUE(
      iterateUntil([&] { return shown("trending_topic_mercati")->get_allocated_height() > 1; }));
  EXPECT_LT(top("topics_followed_chips"), top("trending_topic_mercati"));

  // "Segui" by the keyboard: the topic's new chip takes its place and the focus.
  shown("topic_follow_programmazione")->grab_focus();
  pressKey(*window, GDK_KEY_Return);
  ASSERT_TRUE(iterateUntil([&] { return shows("followed_topic_programmazione"); }));
  EXPECT_FALSE(shows("trending_topic_programmazione"));
  EXPECT_TRUE(shown("followed_topic_programmazione")->has_focus());
  EXPECT_EQ(text("topics_followed_subtitle"), "2 argomenti");
  EXPECT_EQ(messages.back(), "Ora segui \"Programmazione\"");
  // In label order: "Laghi" comes between them.
  click(*shown("topic_follow_laghi"));
  ASSERT_TRUE(iterateUntil([&] { return shows("followed_topic_laghi"); }));
  std::vector<std::string> chips = texts("topics_followed_chips");
  EXPECT_EQ(chips, (std::vector<std::string>{"Calcio", "Laghi", "Programmazione"}));

  // The cross by the keyboard (Space): the chip goes, the focus moves to a neighbour.
  shown("followed_topic_remove_calcio")->grab_focus();
  pressKey(*window, GDK_KEY_space);
  ASSERT_TRUE(iterateUntil([&] { return !shows("followed_topic_calcio"); }));
  EXPECT_EQ(messages.back(), "Non segui più \"Calcio\"");
  EXPECT_FALSE(shows("trending_topic_calcio"));  // until a refresh
  auto* focus = window->get_focus();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus->is_ancestor(*shown("topics_followed_chips")));
  EXPECT_EQ(service.requestCount("GET", "/topics"), 1);

  // A refusal: its message, and nothing changes.
  refuseNext("PUT", "/topics/mercati/follow");
  click(*shown("topic_follow_mercati"));
  ASSERT_TRUE(
      iterateUntil([&] { return messages.back() == "Errore simulato dal servizio di prova."; }));
  EXPECT_TRUE(shows("trending_topic_mercati"));
  EXPECT_FALSE(shows("followed_topic_mercati"));

  // Tab reaches a chip's two buttons in turn; a tile's row opens the topic's feed.
  shown("followed_topic_laghi")->grab_focus();
  pressKey(*window, GDK_KEY_Tab);
  EXPECT_TRUE(shown("followed_topic_remove_laghi")->has_focus());
  pressKey(*window, GDK_KEY_Tab);
  EXPECT_TRUE(shown("followed_topic_programmazione")->has_focus());
  pressKey(*window, GDK_KEY_Return);
  EXPECT_EQ(router().current().location, routes::topicFeed("programmazione", "Programmazione"));
  click(*shown("trending_topic_mercati"));
  EXPECT_EQ(router().current().location, "/topics/mercati?label=Mercati");
}

// 100000 followed and 100000 trending topics: each list is cut with its note, the
// followed count is the service's, and chips and tiles are built only near the view.
TEST_F(TopicsScreenTest, HugeListsAreCutWithANoteAndBuildOnlyNearTheView) {
  constexpr int kListed = 100000;
  json followed = json::array();
  json trending = json::array();
  for (int i = 0; i < kListed; ++i) {
    const std::string n = std::to_string(i);
    followed.push_back({{"slug", "seguito-" + n}, {"label", "Seguito " + n}, {"count", i}});
    trending.push_back({{"slug", "tendenza-" + n}, {"label", "Tendenza " + n}, {"count", i}});
  }
  answerNext("/topics", {{"followed", followed}, {"trending", trending}});
  openSection();
  ASSERT_TRUE(iterateUntil([&] { return shows("followed_topic_seguito-0"); }));
  EXPECT_EQ(services->get<TopicsController>().value().value().followed.size(),
            TopicsRepository::kMaxListedTopics);
  EXPECT_EQ(text("topics_followed_subtitle"), "100000 argomenti");
  EXPECT_EQ(text("topics_followed_cut_note"),
            "Sono mostrati i primi 200 argomenti seguiti su 100000.");
  EXPECT_EQ(text("topics_trending_cut_note"),
            "Sono mostrati i primi 200 argomenti di tendenza su 100000.");
  EXPECT_TRUE(testing::reads(testing::accessibleTree(*window),
                             "Sono mostrati i primi 200 argomenti di tendenza su 100000."));

  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(shown("topics_list"));
  auto* chips = dynamic_cast<Gtk::Container*>(shown("topics_followed_chips"));
  auto* tiles = dynamic_cast<Gtk::Container*>(shown("topics_trending_tiles"));
  ASSERT_TRUE(scroller != nullptr && chips != nullptr && tiles != nullptr);
  auto built = [&] { return chips->get_children().size() + tiles->get_children().size(); };
  auto position = scroller->get_vadjustment();
  ASSERT_TRUE(iterateUntil([&] { return !nearTheEnd(position); }));
  // Many chips share a line: what fills the view and a little more.
  EXPECT_LT(built(), 2 * TopicsRepository::kMaxListedTopics);
  EXPECT_LE(tiles->get_children().size(), 3 * GrowingRows::kBatch);

  // Scrolled to the end again and again, every topic loaded gets its part, and no more.
  ASSERT_TRUE(iterateUntil([&] {
    position->set_value(position->get_upper());
    return shows("trending_topic_tendenza-199");
  }));
  EXPECT_EQ(built(), 2 * TopicsRepository::kMaxListedTopics);
}

TEST_F(TopicsScreenTest, TheErrorViewRetriesAndAnEmptyOverviewCanStillBePulled) {
  refuseNext("GET", "/topics");
  openSection();
  ASSERT_TRUE(iterateUntil([&] { return shows("topics_error"); }));
  EXPECT_EQ(dynamic_cast<ErrorStateView*>(shown("topics_error"))->message(),
            "Errore simulato dal servizio di prova.");

  // A wrongly typed answer is a bad answer like any other.
  answerNext("/topics", {{"followed", "ai"}});
  click(*shown("topics_retry"));
  ASSERT_TRUE(iterateUntil([&] {
    return shows("topics_error") && topicsLoaded() == false && !topics().value().isLoading();
  }));
  EXPECT_EQ(dynamic_cast<ErrorStateView*>(shown("topics_error"))->message(),
            "Il server ha risposto con un contenuto inatteso.");

  answerNext("/topics", {{"followed", json::array()}, {"trending", json::array()}});
  click(*shown("topics_retry"));
  ASSERT_TRUE(iterateUntil([&] { return shows("topics_empty"); }));
  EXPECT_FALSE(shows("topics_followed"));
  EXPECT_FALSE(shows("topics_trending"));

  // Pulled (F5): a topic without a label shows its slug, and one article in the singular.
  answerNext("/topics", {{"followed", json::array()},
                         {"trending", {{{"slug", "treni-notturni"}, {"count", 1}}}}});
  pressKey(*window, GDK_KEY_F5);
  ASSERT_TRUE(iterateUntil([&] { return shows("trending_topic_treni-notturni"); }));
  EXPECT_FALSE(shows("topics_empty"));
  EXPECT_EQ(texts("trending_topic_treni-notturni"),
            (std::vector<std::string>{"treni-notturni", "1 articolo"}));
  click(*shown("topic_follow_treni-notturni"));
  ASSERT_TRUE(iterateUntil([&] { return shows("followed_topic_treni-notturni"); }));
  EXPECT_EQ(messages.back(), "Ora segui \"treni-notturni\"");
}

TEST_F(TopicsScreenTest, TheTopicFeedShowsItsArticlesAndFollowsFromItsBar) {
  json articles = service.call("GET", "/feed?limit=100&topic=mercati", nullptr, accessToken).json();
  ASSERT_LT(articles["items"].size(), 20u);  // one page
  ASSERT_TRUE(iterateUntil([&] { return topicsLoaded(); }));
  openRoute("/topics/mercati");
  EXPECT_TRUE(shows("topic_feed_loading"));
  ASSERT_TRUE(iterateUntil([&] { return shows("topic_feed_list"); }));
  EXPECT_EQ(title(), "Mercati");  // the overview's label
  std::vector<Gtk::Widget*> rows;
  for (const json& item : articles["items"])
    rows.push_back(shown("topic_article_" + std::to_string(item["id"].get<int>())));
  for (Gtk::Widget* row : rows) ASSERT_NE(row, nullptr);
  ASSERT_TRUE(iterateUntil([&] { return rows[0]->get_allocated_width() > 1; }));
  EXPECT_LE(rows[0]->get_allocated_width(), TopicFeedScreen::kMaxListWidth - 32);
  EXPECT_EQ(text("topic_feed_footer_end"), "Sei arrivato in fondo");
  EXPECT_FALSE(shows("topic_feed_load_more"));

  // The follow button, by pointer, then by keyboard; the section's overview follows.
  EXPECT_EQ(texts("topic_follow_toggle"), std::vector<std::string>{"Segui"});
  click(*shown("topic_follow_toggle"));
  ASSERT_TRUE(iterateUntil([&] { return texts("topic_follow_toggle")[0] == "Seguito"; }));
  EXPECT_EQ(messages.back(), "Ora segui questo argomento");
  EXPECT_TRUE(topics().value().value().isFollowed("mercati"));
  shown("topic_follow_toggle")->grab_focus();
  pressKey(*window, GDK_KEY_space);
  ASSERT_TRUE(iterateUntil([&] { return texts("topic_follow_toggle")[0] == "Segui"; }));
  EXPECT_EQ(messages.back(), "Non segui più questo argomento");
  refuseNext("PUT", "/topics/mercati/follow");
  click(*shown("topic_follow_toggle"));
  ASSERT_TRUE(
      iterateUntil([&] { return messages.back() == "Errore simulato dal servizio di prova."; }));
  EXPECT_EQ(texts("topic_follow_toggle")[0], "Segui");

  // A row opens the reader; reopened, the kept list shows at once without a request.
  rows[1]->grab_focus();
  pressKey(*window, GDK_KEY_Return);
  EXPECT_EQ(router().current().location,
            "/article/" + std::to_string(articles["items"][1]["id"].get<int>()));
  closeAll();
  const int requests = feedRequests();
  openRoute("/topics/mercati?label=Borsa");
  EXPECT_TRUE(shows("topic_article_" + std::to_string(articles["items"][0]["id"].get<int>())));
  EXPECT_EQ(title(), "Borsa");
  EXPECT_EQ(feedRequests(), requests);

  // Not followed, not trending and without a label: the slug is the title.
  closeAll();
  openRoute("/topics/treni-notturni");
  EXPECT_EQ(title(), "treni-notturni");
}

TEST_F(TopicsScreenTest, TheTopicFeedPagesShowsItsViewsAndRetriesAfresh) {
  json listed = service.call("GET", "/feed?limit=3&topic=calcio", nullptr, accessToken).json();
  const json& a = listed["items"][0];
  const json& b = listed["items"][1];
  service.resetRequestCounts();
  auto key = [](const json& article) {
    return "topic_article_" + std::to_string(article["id"].get<int>());
  };
  answerNext("/feed", {{"items", {a}}, {"next_cursor", "seguente"}});
  refuseNext("GET", "/feed");
  answerNext("/feed", {{"items", {a, b}}, {"next_cursor", nullptr}});
  // The one row leaves the end in view: the next page loads by itself, and fails. Only
  // "Carica altri" asks again.
  openRoute("/topics/calcio");
  ASSERT_TRUE(iterateUntil([&] { return feedRequests() == 2 && shows("topic_feed_load_more"); }));
  EXPECT_TRUE(shows(key(a)));
  testing::settle();
  EXPECT_EQ(feedRequests(), 2);
  click(*shown("topic_feed_load_more"));
  ASSERT_TRUE(iterateUntil([&] { return shows(key(b)); }));
  // The repeated article stays one row; no cursor: the end.
  EXPECT_EQ(testing::findAllByKey(*window, key(a)).size(), 1u);
  EXPECT_EQ(text("topic_feed_footer_end"), "Sei arrivato in fondo");
  EXPECT_EQ(feedRequests(), 3);

  // A failure: the error view; "Riprova" loads the first page again.
  closeAll();
  refuseNext("GET", "/feed");
  services->get<TopicFeeds>().discard("calcio");
  openRoute("/topics/calcio");
  ASSERT_TRUE(iterateUntil([&] { return shows("topic_feed_error"); }));
  EXPECT_EQ(dynamic_cast<ErrorStateView*>(shown("topic_feed_error"))->message(),
            "Errore simulato dal servizio di prova.");
  answerNext("/feed", {{"items", json::array()}});
  click(*shown("topic_feed_retry"));
  ASSERT_TRUE(iterateUntil([&] { return shows("topic_feed_empty"); }));
  EXPECT_FALSE(shows("topic_feed_footer"));

  // A new user's session drops the list: the open screen loads it afresh.
  PerUserState(*services).discardAll();
  EXPECT_TRUE(shows("topic_feed_loading"));
  ASSERT_TRUE(iterateUntil([&] { return shows(key(a)); }));
}

TEST_F(TopicsScreenTest, DISABLED_Screenshots) {
  followOnService("calcio");
  followOnService("astronomia");
  openSection();
  ASSERT_TRUE(iterateUntil([&] { return shows("followed_topic_calcio"); }));
  for (bool dark : {false, true}) {
    theme->apply(dark);
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, std::string("topics-") + (dark ? "dark" : "light"));
  }
  closeAll();
  openRoute("/topics/mercati");
  ASSERT_TRUE(iterateUntil([&] { return shows("topic_feed_list"); }));
  for (bool dark : {false, true}) {
    theme->apply(dark);
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, std::string("topic-feed-") + (dark ? "dark" : "light"));
  }
}

}  // namespace
}  // namespace orvane
