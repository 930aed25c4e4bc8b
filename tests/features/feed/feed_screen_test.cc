// The feed screen in a real window against the local news service, signed in as the demo
// user: the grid's columns by the feed's width, the views of the feed state, paging,
// categories, the cards' badge, read state and keys, and the way back to the top.
#include "features/feed/feed_screen.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <atk/atk.h>

#include <cstdlib>
#include <functional>

#include "content/article_card_menu.h"
#include "core/auth/auth_controller.h"
#include "core/models/source.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/image_loader.h"
#include "core/ui/width_clamp.h"
#include "features/feed/category_bar.h"
#include "features/feed/feed_controller.h"
#include "features/sources/sources_controller.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/private_display.h"
#include "support/test_loop.h"
#include "support/test_session.h"
#include "support/widget_driver.h"
#include "text/field_limits.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::click;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::runTask;

// Stands for the navigation rail: the feed gets the window's width minus this.
constexpr int kRailWidth = 80;

class FeedScreenTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    runTask(services->get<AuthController>().login(service.demoEmail(), service.demoPassword()));
    service.resetRequestCounts();
    rail.set_size_request(kRailWidth, -1);
    body.pack_start(rail, Gtk::PACK_SHRINK);
    window->add(body);
  }

  void TearDown() override {
    screen.reset();
    AppWindowTest::TearDown();
  }

  // The screen in a window that gives the feed `feedWidth` × `height`, its first load ended.
  FeedScreen& open(int feedWidth = 900, int height = 700) {
    screen = std::make_unique<FeedScreen>(*services);
    body.pack_start(*screen, Gtk::PACK_EXPAND_WIDGET);
    window->set_default_size(kRailWidth + feedWidth, height);
    window->show_all();
    EXPECT_TRUE(iterateUntil([&] { return !feed().value().isLoading() && screen->get_mapped(); }));
    resizeTo(feedWidth, height);
    EXPECT_TRUE(iterateUntil([&] {
      return screen->scrollPosition()->get_page_size() > 0 || shown("feed_list") == nullptr;
    }));
    return *screen;
  }

  void resizeTo(int feedWidth, int height = 700) {
    window->resize(kRailWidth + feedWidth, height);
    EXPECT_TRUE(iterateUntil([&] {
      return screen->get_allocated_width() == feedWidth && screen->get_allocated_height() == height;
    })) << feedWidth;
  }

  // The next feed request is answered with `page`.
  void answerNextPage(const json& page, int delayMs = 0) {
    service.addFault({{"path", "/feed"},
                      {"status", 200},
                      {"envelope", false},
                      {"content_type", "application/json"},
                      {"delay_ms", delayMs},
                      {"body", page.dump()}});
  }

  FeedController& feed() { return services->get<FeedController>(); }
  const FeedState& state() { return feed().value().value(); }
  Router& router() { return services->get<Router>(); }
  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  std::string cardKey(std::size_t index) {
    return "article_" + std::to_string(state().items.at(index).id);
  }
  int feedRequests() { return service.requestCount("GET", "/feed"); }
  // The card of the article at `index` (after the featured one), scrolled into view.
  Gtk::Widget* gridCard(std::size_t index) {
    auto* grid = dynamic_cast<FeedGrid*>(shown("feed_grid"));
    if (grid == nullptr) return nullptr;
    grid->focusItem(index - 1);
    return shown(cardKey(index));
  }

  Gtk::Box body{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box rail;
  std::unique_ptr<FeedScreen> screen;
};

// Where a card starts in its grid, in pixels from the grid's left edge.
int leftInGrid(Gtk::Widget& card) {
  return card.get_allocation().get_x() - card.get_parent()->get_allocation().get_x();
}

TEST_F(FeedScreenTest, TheGridHasOneTwoOrThreeColumnsByTheFeedsWidth) {
  open();
  const struct {
    int feedWidth;
    int columns;
  } cases[] = {{599, 1}, {600, 2}, {1200, 2}, {1201, 3}, {1500, 3}, {700, 2}, {599, 1}};
  for (const auto& c : cases) {
    resizeTo(c.feedWidth);
    EXPECT_EQ(screen->columns(), c.columns) << c.feedWidth;
    // The fourth grid card starts the second row with two or three columns.
    Gtk::Widget* fourth = gridCard(4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->get_allocated_height(), ArticleCard::kHeight) << c.feedWidth;
    // Equal columns within the grid's margins of 16 and gaps of 12, in a list no wider
    // than a list of cards may be.
    const int listWidth = std::min(c.feedWidth, kCardListMaxWidth);
    const int width = (listWidth - 32 - 12 * (c.columns - 1)) / c.columns;
    EXPECT_TRUE(iterateUntil([&] { return std::abs(fourth->get_allocated_width() - width) <= 1; }))
        << c.feedWidth << ": " << fourth->get_allocated_width();
    EXPECT_NEAR(leftInGrid(*fourth), (3 % c.columns) * (width + 12), 1) << c.feedWidth;
  }
}

TEST_F(FeedScreenTest, OneArticleShowsTheFeaturedCardWithItsBadgeReadStateAndTheEnd) {
  answerNextPage({{"items",
                   {{{"id", 41},
                     {"title", "Un solo articolo"},
                     {"is_read", true},
                     {"cluster", {{"id", 7}, {"size", 4}}}}}},
                  {"next_cursor", nullptr}});
  open();
  auto* featured = dynamic_cast<FeaturedArticleCard*>(shown("featured_article"));
  ASSERT_NE(featured, nullptr);
  EXPECT_EQ(shown("feed_grid"), nullptr);
  EXPECT_NE(shown("feed_footer_end"), nullptr);
  EXPECT_EQ(shown("feed_load_more"), nullptr);
  EXPECT_NEAR(featured->contentOpacity(), 0.62, 0.005);  // GTK keeps 8 bits
  // Without a source: the RSS icon and "Fonte".
  auto* line = dynamic_cast<Gtk::Label*>(findByKey(*featured, "article_source_name"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->get_text(), "Fonte");
  auto* badge = dynamic_cast<Gtk::Button*>(findByKey(*featured, "cluster_badge_41"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(
      dynamic_cast<Gtk::Label*>(dynamic_cast<Gtk::Box*>(badge->get_child())->get_children().back())
          ->get_text(),
      "+3 fonti");
  // Tab goes from the card to its badge, which Enter opens.
  featured->grab_focus();
  pressKey(*window, GDK_KEY_Tab);
  EXPECT_TRUE(badge->is_focus());
  pressKey(*window, GDK_KEY_Return);
  EXPECT_EQ(router().current().location, "/clusters/7");
  router().back();
  click(*badge);
  EXPECT_EQ(router().current().location, "/clusters/7");
  click(*featured);
  EXPECT_EQ(router().current().location, "/article/41");
  // Reading it elsewhere flips only the flag of the card on screen.
  feed().applyFlags(41, true);
  EXPECT_EQ(shown("featured_article"), featured);
}

// As a screen reader reads the cards: the title as the card's name, the source, age and
// excerpt after it, and the badge as a button of its own that a click reaches.
TEST_F(FeedScreenTest, AScreenReaderHearsEveryCardAndTheMouseReachesItsBadge) {
  answerNextPage({{"items",
                   {{{"id", 51},
                     {"title", "Primo titolo"},
                     {"source", {{"id", 3}, {"title", "Il Post"}, {"type", "rss"}}},
                     {"excerpt", "Un sommario breve"},
                     {"published_at", "2024-03-05T10:00:00Z"},
                     {"cluster", {{"id", 9}, {"size", 3}}}},
                    {{"id", 52},
                     {"title", "Secondo titolo"},
                     {"excerpt", "Altro sommario"},
                     {"cluster", {{"id", 10}, {"size", 1}}}}}},
                  {"next_cursor", nullptr}});
  open();
  window->present();
  ASSERT_TRUE(iterateUntil([&] { return window->is_active() && shown("article_52"); }));
  const auto tree = testing::accessibleTree(*screen);
  const struct {
    const char* name;
    const char* description;
  } cards[] = {{"Primo titolo", "Il Post, 5 mar 2024, Un sommario breve"},
               {"Secondo titolo", "Fonte, Altro sommario"}};
  for (const auto& card : cards) {
    const auto* node = testing::findAccessible(tree, ATK_ROLE_PUSH_BUTTON, card.name);
    ASSERT_NE(node, nullptr) << card.name << "\n" << testing::dump(tree);
    EXPECT_EQ(node->description, card.description);
  }
  const auto* featured = testing::findAccessible(tree, ATK_ROLE_PUSH_BUTTON, "Primo titolo");
  const auto* badge = testing::findAccessible(tree, ATK_ROLE_PUSH_BUTTON, "+2 fonti");
  ASSERT_NE(badge, nullptr) << testing::dump(tree);
  EXPECT_TRUE(testing::isInside(tree, *badge, *featured));
  EXPECT_TRUE(testing::allReadable(tree));

  // The mouse: the badge opens the cluster, the rest of the card the article.
  ASSERT_TRUE(testing::mouseClick(*shown("cluster_badge_51")));
  ASSERT_TRUE(iterateUntil([&] { return router().current().location == "/clusters/9"; }))
      << router().current().location;
  router().back();
  auto* source =
      dynamic_cast<Gtk::Label*>(findByKey(*shown("featured_article"), "article_source_name"));
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(testing::mouseClick(*source));
  EXPECT_TRUE(iterateUntil([&] { return router().current().location == "/article/51"; }))
      << router().current().location;
}

// Texts of any size and content from the network: each card shows them cut and thinned,
// and the window keeps to the screen.
TEST_F(FeedScreenTest, HugeAndFloodedTitlesAreShownCutAndThinned) {
  std::string marks;
  for (int i = 0; i < 100000; ++i) marks += "\u0301";  // combining acute accent
  std::string mixed;
  for (int i = 0; i < 30000; ++i) mixed += "\u200B\u0301\u200F\u2067";
  answerNextPage({{"items",
                   {{{"id", 61},
                     {"title", "Titolo " + std::string(5 << 20, 'x')},
                     {"source", {{"id", 3}, {"title", std::string(1 << 20, 'y')}, {"type", "rss"}}},
                     {"excerpt", std::string(1 << 20, 'z')}},
                    {{"id", 62}, {"title", "Z" + marks + " fine"}, {"excerpt", "a" + mixed + "b"}},
                    {{"id", 63}, {"title", "Normale"}}}},
                  {"next_cursor", nullptr}});
  open();
  ASSERT_TRUE(iterateUntil([&] { return shown("article_62") != nullptr; }));
  Gtk::Widget* featured = shown("featured_article");
  ASSERT_NE(featured, nullptr);
  EXPECT_EQ(featured->get_accessible()->get_name(),
            "Titolo " + std::string(kMaxItemTitleLength - 8, 'x') + "…");
  auto* source = dynamic_cast<Gtk::Label*>(findByKey(*featured, "article_source_name"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->get_text(), std::string(kMaxSourceTitleLength - 1, 'y') + "…");
  const std::string accent = "\u0301";
  EXPECT_EQ(shown("article_62")->get_accessible()->get_name(),
            "Z" + accent + accent + accent + accent + " fine");
  const std::string description = shown("article_62")->get_accessible()->get_description();
  EXPECT_EQ(description.substr(description.find('a')),
            "a\u200B\u0301\u200F\u2067\u0301\u0301\u0301b");
  EXPECT_TRUE(testing::fitsOnMonitor(*window));
}

TEST_F(FeedScreenTest, AGridCardWithoutAnImageGivesItsRoomToTheText) {
  const std::string text(400, 'x');
  answerNextPage({{"items",
                   {{{"id", 71}, {"title", "In evidenza"}},
                    {{"id", 72},
                     {"title", text},
                     {"excerpt", text},
                     {"image_url", service.origin() + "/media/nessuna.jpg"}},
                    {{"id", 73}, {"title", text}, {"excerpt", text}}}},
                  {"next_cursor", nullptr}});
  open();
  ASSERT_TRUE(iterateUntil([&] { return shown("article_73") != nullptr; }));
  auto lines = [&](const char* card, const char* part) {
    return testing::control<Gtk::Label>(*shown(card), part)->get_lines();
  };
  EXPECT_EQ(lines("article_72", "article_card_title"), 3);
  EXPECT_EQ(lines("article_72", "article_card_excerpt"), 2);
  EXPECT_EQ(lines("article_73", "article_card_title"), 5);
  EXPECT_EQ(lines("article_73", "article_card_excerpt"), 6);
  // Both keep the grid's height, and the longer text still fits in it.
  for (const char* card : {"article_72", "article_73"}) {
    Gtk::Widget* excerpt = findByKey(*shown(card), "article_card_excerpt");
    ASSERT_TRUE(iterateUntil([&] { return excerpt->get_allocated_height() > 1; })) << card;
    int x = 0, y = 0;
    excerpt->translate_coordinates(*shown(card), 0, 0, x, y);
    EXPECT_LE(y + excerpt->get_allocated_height(), ArticleCard::kHeight) << card;
    EXPECT_EQ(shown(card)->get_allocated_height(), ArticleCard::kHeight) << card;
  }
}

TEST_F(FeedScreenTest, NearTheEndOneNextPageIsAskedForAndAppendedUnderTheSameCards) {
  open(500, 700);
  ASSERT_NE(shown("feed_load_more"), nullptr);
  const std::size_t before = state().items.size();
  const int requests = feedRequests();
  // The next page takes its time, so that the scroll events below meet it loading.
  answerNextPage({{"items", {{{"id", 90001}, {"title", "Pagina due"}}}}, {"next_cursor", nullptr}},
                 300);
  auto position = screen->scrollPosition();
  for (int step = 0; step < 5; ++step)
    position->set_value(position->get_upper() - position->get_page_size() - 100 - step);
  EXPECT_NE(shown("feed_footer_progress"), nullptr);
  EXPECT_EQ(shown("feed_load_more"), nullptr);
  position->set_value(position->get_upper());
  Gtk::Widget* lastCard = gridCard(before - 1);
  ASSERT_NE(lastCard, nullptr);
  ASSERT_TRUE(iterateUntil([&] { return !state().isLoadingMore; }));
  EXPECT_EQ(feedRequests(), requests + 1);
  EXPECT_EQ(state().items.size(), before + 1);
  EXPECT_NE(shown("article_90001"), nullptr);
  // Added under the cards on screen, which keep their articles and the focus.
  EXPECT_EQ(shown(cardKey(before - 1)), lastCard);
  EXPECT_TRUE(lastCard->is_focus());
  EXPECT_NE(shown("feed_footer_end"), nullptr);
  // Sources loading again change the chips, not the cards.
  auto& sources = services->get<SourcesController>();
  spawn(sources.refresh());
  ASSERT_TRUE(iterateUntil([&] { return sources.value().hasData(); }));
  EXPECT_EQ(testing::findAllByKey(*window, "article_90001").size(), 1u);
  EXPECT_EQ(shown(cardKey(before - 1)), lastCard);
}

TEST_F(FeedScreenTest, ALongFeedHasCardsOnlyForTheRowsInViewAndTabReachesEveryArticle) {
  json items = json::array();
  for (int i = 0; i < 401; ++i)
    items.push_back({{"id", 5000 + i}, {"title", "Articolo " + std::to_string(i)}});
  answerNextPage({{"items", items}, {"next_cursor", nullptr}});
  open(900, 700);  // two columns
  auto* grid = dynamic_cast<FeedGrid*>(shown("feed_grid"));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->count(), 400u);
  auto widgets = [&] {
    std::size_t count = 0;
    grid->forall([&](Gtk::Widget&) { ++count; });
    return count;
  };
  // Every card with an item shows that item, in its row and column.
  auto cardsShowTheirItems = [&] {
    bool right = true;
    grid->forEachCard([&](ArticleCard& card) {
      const std::size_t index = *grid->indexOf(card);
      const int top = card.get_allocation().get_y() - grid->get_allocation().get_y();
      right = right && card.get_name() == cardKey(index + 1) &&
              top == static_cast<int>(index / 2) * (ArticleCard::kHeight + FeedGrid::kSpacing);
    });
    return right;
  };
  auto position = screen->scrollPosition();
  EXPECT_GT(position->get_upper(), 200 * ArticleCard::kHeight);
  // The rows in view, a part of one more, and those ahead above and below: two cards a row.
  const std::size_t atMost = 2 * (static_cast<std::size_t>(position->get_page_size()) /
                                      (ArticleCard::kHeight + FeedGrid::kSpacing) +
                                  2 + 2 * FeedGrid::kRowsAhead);
  EXPECT_LE(widgets(), atMost);
  EXPECT_TRUE(cardsShowTheirItems());

  for (double share : {0.5, 0.25, 1.0}) {
    position->set_value(share * (position->get_upper() - position->get_page_size()));
    const int top = static_cast<int>(position->get_value()) - grid->get_allocation().get_y();
    const std::size_t firstInView =
        static_cast<std::size_t>(std::max(0, top / (ArticleCard::kHeight + FeedGrid::kSpacing))) *
        2;
    EXPECT_NE(grid->cardAt(std::min<std::size_t>(firstInView, 399)), nullptr) << share;
    EXPECT_TRUE(cardsShowTheirItems()) << share;
    EXPECT_LE(widgets(), atMost) << share;
  }

  // The focused card keeps its article while it is scrolled away; Tab goes on from it.
  Gtk::Widget* focused = gridCard(150);
  ASSERT_NE(focused, nullptr);
  position->set_value(0);
  EXPECT_TRUE(focused->is_focus());
  EXPECT_EQ(focused->get_name(), cardKey(150));
  pressKey(*window, GDK_KEY_Tab);
  Gtk::Widget* next = shown(cardKey(151));
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->is_focus());
  EXPECT_GT(position->get_value(), 0);
  pressKey(*window, GDK_KEY_Down);
  ASSERT_NE(shown(cardKey(153)), nullptr);
  EXPECT_TRUE(shown(cardKey(153))->is_focus());
}

TEST_F(FeedScreenTest, ABarOfVeryManyCategoriesShowsTheFirstAndSaysSo) {
  CategoryBar bar([](std::optional<std::string>) {});
  Gtk::Window shownIn;
  shownIn.add(bar);
  shownIn.show_all();
  std::vector<std::string> categories;
  for (int i = 0; i < 150; ++i) categories.push_back("c" + std::to_string(1000 + i));
  bar.setCategories(categories, std::nullopt);
  EXPECT_NE(findByKey(bar, "category_c1099"), nullptr);
  EXPECT_EQ(findByKey(bar, "category_c1100"), nullptr);
  auto* note = dynamic_cast<Gtk::Label*>(findByKey(bar, "category_cut_note"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->get_visible());
  EXPECT_EQ(note->get_text(), "Sono mostrate le prime 100 categorie su 150.");
  // The wheel over a row wider than the bar moves the chips sideways.
  shownIn.resize(600, 80);
  Glib::RefPtr<Gtk::Adjustment> sideways = bar.get_hadjustment();
  ASSERT_TRUE(iterateUntil([&] { return sideways->get_upper() > sideways->get_page_size(); }));
  for (GdkScrollDirection direction : {GDK_SCROLL_DOWN, GDK_SCROLL_UP}) {
    const double before = sideways->get_value();
    GdkEvent* wheel = gdk_event_new(GDK_SCROLL);
    wheel->scroll.window = GDK_WINDOW(g_object_ref(bar.get_window()->gobj()));
    wheel->scroll.direction = direction;
    gdk_event_set_device(
        wheel, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    EXPECT_TRUE(gtk_widget_event(GTK_WIDGET(bar.gobj()), wheel));
    gdk_event_free(wheel);
    if (direction == GDK_SCROLL_DOWN)
      EXPECT_GT(sideways->get_value(), before);
    else
      EXPECT_LT(sideways->get_value(), before);
  }
  categories.resize(3);
  bar.setCategories(categories, std::nullopt);
  EXPECT_FALSE(note->get_visible());
}

TEST_F(FeedScreenTest, ACategoryHidesTheBriefingAndItsChipTappedAgainShowsAll) {
  open();
  // The chips are the categories of the demo user's sources, after "Tutte".
  ASSERT_TRUE(iterateUntil([&] { return shown("feed_category_bar") != nullptr; }));
  const std::vector<std::string> categories =
      sourceCategories(services->get<SourcesController>().value().value());
  ASSERT_GE(categories.size(), 3u);
  for (const std::string& category : categories)
    EXPECT_NE(shown("category_" + category), nullptr) << category;
  ASSERT_NE(shown("feed_briefing_slot"), nullptr);
  auto* all = dynamic_cast<Gtk::ToggleButton*>(shown("category_all"));
  auto* chip = dynamic_cast<Gtk::ToggleButton*>(shown("category_" + categories[1]));
  ASSERT_NE(all, nullptr);
  ASSERT_NE(chip, nullptr);
  // Each chip with its unread articles, "Tutte" with all of them.
  ASSERT_TRUE(iterateUntil([&] { return feed().unreadCounts().has_value(); }));
  const UnreadCounts& unread = *feed().unreadCounts();
  auto withCount = [](const std::string& name, std::int64_t count) {
    return count > 0 ? name + " · " + std::to_string(count) : name;
  };
  EXPECT_EQ(all->get_label(), withCount("Tutte", unread.total));
  const auto filed = unread.byCategory.find(categories[1]);
  EXPECT_EQ(chip->get_label(),
            withCount(categories[1], filed == unread.byCategory.end() ? 0 : filed->second));
  EXPECT_TRUE(all->get_active());

  click(*chip);
  ASSERT_TRUE(iterateUntil([&] { return feed().value().hasData() && state().category; }));
  EXPECT_EQ(*state().category, categories[1]);
  EXPECT_EQ(shown("feed_briefing_slot"), nullptr);
  EXPECT_TRUE(chip->get_active());
  EXPECT_FALSE(all->get_active());

  click(*chip);
  ASSERT_TRUE(iterateUntil([&] { return feed().value().hasData() && !state().category; }));
  EXPECT_NE(shown("feed_briefing_slot"), nullptr);
  EXPECT_TRUE(all->get_active());
  EXPECT_FALSE(chip->get_active());
}

TEST_F(FeedScreenTest, ScrollToTopJumpsFromFarDownAndEasesToTheTop) {
  open(500, 800);
  auto position = screen->scrollPosition();
  ASSERT_EQ(position->get_page_size(), 800) << position->get_upper();
  ASSERT_GT(position->get_upper(), 6400);
  screen->scrollToTop();  // already at the top: nothing to do
  EXPECT_EQ(position->get_value(), 0);
  position->set_value(5000);
  screen->scrollToTop();
  EXPECT_EQ(position->get_value(), 1600);
  double last = 1600;
  bool descending = true;
  ASSERT_TRUE(iterateUntil([&] {
    descending = descending && position->get_value() <= last;
    last = position->get_value();
    return last == 0;
  }));
  EXPECT_TRUE(descending);
}

TEST_F(FeedScreenTest, ArrowKeysMoveBetweenCardsEnterOpensAndF5Refreshes) {
  open(900, 700);  // two columns
  auto* featured = shown("featured_article");
  featured->grab_focus();
  pressKey(*window, GDK_KEY_Down);
  EXPECT_TRUE(shown(cardKey(1))->has_focus());
  pressKey(*window, GDK_KEY_Right);
  EXPECT_TRUE(shown(cardKey(2))->has_focus());
  pressKey(*window, GDK_KEY_Down);
  EXPECT_TRUE(shown(cardKey(4))->has_focus());
  pressKey(*window, GDK_KEY_Up);
  pressKey(*window, GDK_KEY_Up);
  EXPECT_TRUE(featured->has_focus());
  pressKey(*window, GDK_KEY_Down);
  pressKey(*window, GDK_KEY_Return);
  EXPECT_EQ(router().current().location, "/article/" + std::to_string(state().items.at(1).id));

  // The ring above the list shows while each refresh runs.
  auto* indicator = dynamic_cast<Gtk::Revealer*>(shown("feed_refreshing"));
  ASSERT_NE(indicator, nullptr);
  int indicated = 0;
  indicator->property_reveal_child().signal_changed().connect([&] {
    if (indicator->get_reveal_child()) ++indicated;
  });
  // Pulling past the top, F5 and Ctrl+R refresh, with the ring above the list meanwhile.
  const struct {
    const char* what;
    std::function<void()> pull;
  } refreshes[] = {
      {"F5", [&] { pressKey(*window, GDK_KEY_F5); }},
      {"Ctrl+R", [&] { pressKey(*window, GDK_KEY_r, GDK_CONTROL_MASK); }},
      {"pull",
       [&] { g_signal_emit_by_name(shown("feed_list")->gobj(), "edge-overshot", GTK_POS_TOP); }},
  };
  int requests = feedRequests();
  for (const auto& refresh : refreshes) {
    refresh.pull();
    ASSERT_TRUE(iterateUntil([&] { return indicated == 1 && !screen->refreshing(); }))
        << refresh.what;
    EXPECT_FALSE(indicator->get_reveal_child());
    EXPECT_EQ(feedRequests(), ++requests) << refresh.what;
    indicated = 0;
  }
}

TEST_F(FeedScreenTest, LettersStepThroughTheArticlesInReadingOrderAndScrollToThem) {
  open(900, 400);  // two columns: a step goes along the row, not down it
  ASSERT_GE(state().items.size(), 8u);
  auto focusedIndex = [&]() -> long {
    if (shown("featured_article")->is_focus()) return 0;
    for (std::size_t i = 1; i < state().items.size(); ++i) {
      Gtk::Widget* card = shown(cardKey(i));
      if (card != nullptr && card->is_focus()) return static_cast<long>(i);
    }
    return -1;
  };
  // From nothing focused, j reaches the featured card; past the first, k stays.
  const struct {
    guint key;
    long index;
  } steps[] = {{GDK_KEY_j, 0}, {GDK_KEY_k, 0}, {GDK_KEY_n, 1}, {GDK_KEY_j, 2},
               {GDK_KEY_j, 3}, {GDK_KEY_p, 2}, {GDK_KEY_k, 1}, {GDK_KEY_k, 0}};
  for (const auto& step : steps) {
    pressKey(*window, step.key);
    EXPECT_EQ(focusedIndex(), step.index) << gdk_keyval_name(step.key);
  }
  // Far down the list, the focused card is scrolled into view.
  for (int i = 0; i < 7; ++i) pressKey(*window, GDK_KEY_j);
  EXPECT_EQ(focusedIndex(), 7);
  EXPECT_GT(screen->scrollPosition()->get_value(), 0);
  // With a modifier the letter is not a step.
  pressKey(*window, GDK_KEY_j, GDK_CONTROL_MASK);
  EXPECT_EQ(focusedIndex(), 7);
  // Scrolled near the end, a next page may be on its way: the service sees it before the
  // next test.
  EXPECT_TRUE(iterateUntil([&] { return !state().isLoadingMore; }));
}

TEST_F(FeedScreenTest, MAndTheCardsMenuMarkItsArticleReadAndUnreadAgain) {
  open(900, 700);
  Gtk::Widget* card = gridCard(1);
  ASSERT_NE(card, nullptr);
  card->grab_focus();
  const Article article = state().items.at(1);
  const std::string path = "/articles/" + std::to_string(article.id) + "/read";
  for (const char* method :
       {article.isRead ? "DELETE" : "POST", article.isRead ? "POST" : "DELETE"}) {
    SCOPED_TRACE(method);
    const bool before = state().items.at(1).isRead;
    pressKey(*window, GDK_KEY_m);
    EXPECT_EQ(state().items.at(1).isRead, !before);  // at once
    EXPECT_TRUE(iterateUntil([&] { return service.requestCount(method, path) == 1; }));
    EXPECT_TRUE(card->is_focus());
  }
  EXPECT_TRUE(iterateUntil([&] { return feed().unreadCounts().has_value(); }));
  EXPECT_EQ(state().items.at(1).isRead, article.isRead);

  // The card's context menu (Shift+F10 or the Menu key) names and does the same.
  auto* frame = dynamic_cast<ArticleCardFrame*>(card);
  ASSERT_TRUE(frame != nullptr && frame->menu() != nullptr);
  for (int i = 0; i < 2; ++i) {
    const bool before = state().items.at(1).isRead;
    gboolean handled = FALSE;
    g_signal_emit_by_name(card->gobj(), "popup-menu", &handled);
    Gtk::Menu& menu = frame->menu()->menu();
    ASSERT_TRUE(iterateUntil([&] { return menu.get_mapped(); }));
    auto* entry = dynamic_cast<Gtk::MenuItem*>(testing::findByKey(menu, "article_menu_read"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->get_label(), before ? "Segna come non letto" : "Segna come letto");
    entry->activate();
    menu.popdown();
    EXPECT_EQ(state().items.at(1).isRead, !before);
  }
  EXPECT_TRUE(iterateUntil([&] {
    return service.requestCount("POST", path) == 2 && service.requestCount("DELETE", path) == 2;
  }));
}

TEST_F(FeedScreenTest, AnUnreadableFeedShowsTheErrorAndRetryReachesTheEmptyView) {
  answerNextPage({{"items", "not a list"}});
  open();
  auto* error = shown("feed_error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(dynamic_cast<FeedErrorState*>(error)->message(),
            "Il server ha risposto con un contenuto inatteso.");
  EXPECT_EQ(shown("feed_list"), nullptr);
  answerNextPage({{"items", json::array()}, {"next_cursor", nullptr}});
  click(*shown("feed_retry"));
  ASSERT_TRUE(iterateUntil([&] { return shown("feed_empty") != nullptr; }));
  EXPECT_EQ(shown("featured_article"), nullptr);
  EXPECT_EQ(shown("feed_footer"), nullptr);
}

// The row the other article lists use: tap, read state, the trailing action, no badge.
TEST(ArticleListTileTest, OpensItsArticleShowsReadStateAndCarriesTheTrailingAction) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  ImageLoader images;
  Article article;
  article.id = 12;
  article.title = "Una riga";
  article.excerpt = "Il sommario";
  article.isRead = true;
  article.cluster = ClusterRef{3, 4};
  auto trailing = std::make_unique<Gtk::Button>("Rimuovi");
  trailing->set_name("tile_action");
  std::int64_t opened = 0;
  ArticleListTile tile(
      images, article, [&](const Article& a) { opened = a.id; }, std::move(trailing));
  tile.show();
  EXPECT_NEAR(tile.contentOpacity(), 0.62, 0.005);
  EXPECT_NE(findByKey(tile, "tile_action"), nullptr);
  EXPECT_EQ(findByKey(tile, "cluster_badge_12"), nullptr);
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(tile.gobj()))), "Una riga");
  click(tile);
  EXPECT_EQ(opened, 12);
  article.isRead = false;
  tile.updateFlags(article);
  EXPECT_DOUBLE_EQ(tile.contentOpacity(), 1.0);
}

TEST_F(FeedScreenTest, DISABLED_Screenshots) {
  for (bool dark : {false, true}) {
    theme->apply(dark);
    std::string variant = dark ? "dark" : "light";
    // A laptop's 1280 × 720 and a narrow window of 600 × 900, rail included.
    if (!screen) open(1280 - kRailWidth, 720);
    ASSERT_TRUE(iterateUntil([&] { return shown("feed_category_bar") != nullptr; }));
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, "feed-" + variant);
    resizeTo(600 - kRailWidth, 900);
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, "feed-narrow-" + variant);
    resizeTo(1280 - kRailWidth, 720);
  }
}

}  // namespace
}  // namespace orvane
