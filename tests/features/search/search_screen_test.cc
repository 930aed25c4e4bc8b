// The search screen in a real window against the local news service, pushed through the
// real router as the demo user: hints, results and their keys, paging by button and by
// scrolling, the failure view, the way back, and reopening with the last results.
#include "features/search/search_screen.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/router/router_host.h"
#include "core/service_container.h"
#include "core/ui/icons.h"
#include "features/search/search_controller.h"
#include "features/search/search_routes.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::click;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::runTask;

std::unique_ptr<Gtk::Widget> standIn(const std::string& key) {
  auto label = std::make_unique<Gtk::Label>(key);
  label->set_name(key);
  return label;
}

// The program's own search route; stand-ins for the screens around it.
ScreenRegistry searchScreens() {
  ScreenRegistry screens;
  for (const char* path : {"/splash", "/login", "/home"}) {
    // `path` is captured by value because the function runs long after the loop variable is gone;
    // the string literal it points to stays valid.
    screens.add(path, [path](ServiceContainer&, const RouteMatch&) { return standIn(path); });
  }
  screens.add("/article/:id", [](ServiceContainer&, const RouteMatch& match) {
    return standIn("article_" + match.text("id"));
  });
  addSearchRoutes(screens);
  return screens;
}

// The tests act through the window, by typing, clicking and pressing keys, and then read the
// outcome in two places: the widgets, found by key, and the state of the SearchController in the
// service container. That controller belongs to the container and not to the screen, so its state
// is still there after the screen has closed.
class SearchScreenTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    // A skip in the base SetUp only returns from that method, so it has to be checked here before
    // the window is used.
    if (IsSkipped()) return;
    window->set_default_size(800, 700);
    host = std::make_unique<RouterHost>(*services, searchScreens());
    window->add(*host);
    host->show();
    window->show();
    // Signing in leads the router to /home. The wait makes sure this move is over before a test
    // pushes /search on top of it.
    runTask(services->get<AuthController>().login(service.demoEmail(), service.demoPassword()));
    ASSERT_TRUE(iterateUntil([&] { return router().current().location == "/home"; }));
    service.resetRequestCounts();
  }

  void TearDown() override {
    // The host was built on the base class's services and sits in its window, so it goes before
    // the base class takes those down. After a skipped SetUp it is null and reset() does nothing.
    host.reset();
    AppWindowTest::TearDown();
  }

  SearchScreen& open() {
    router().push("/search");
    EXPECT_TRUE(iterateUntil([&] { return screen() != nullptr && screen()->get_mapped(); }));
    return *screen();
  }

  // Types `text` into the field and presses Enter; waits for the answer.
  void submit(const std::string& text) {
    auto* field = testing::control<Gtk::Entry>(*window, "search_field");
    // Emptied first, since typing would otherwise add to the text of the previous search.
    field->set_text("");
    testing::typeText(*window, *field, text);
    pressKey(*window, GDK_KEY_Return);
    ASSERT_TRUE(iterateUntil([&] { return !state().isLoading; }));
  }

  // Null while another screen is on top, which is how the tests see that the search screen has
  // been left.
  SearchScreen* screen() { return dynamic_cast<SearchScreen*>(host->currentScreen()); }
  Router& router() { return services->get<Router>(); }
  const SearchState& state() { return services->get<SearchController>().value().value(); }
  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  // Row keys come from the article's id and not from its position, so article 990001 is
  // "search_990001". An index beyond the loaded items throws through at().
  std::string rowKey(std::size_t index) {
    return "search_" + std::to_string(state().items.at(index).id);
  }
  std::string hintText() {
    return testing::control<Gtk::Label>(*window, "search_hint_text")->get_text();
  }
  std::string hintIcon() {
    return testing::control<Gtk::Image>(*window, "search_hint_icon")
        ->property_icon_name()
        .get_value();
  }
  int searchRequests() { return service.requestCount("GET", "/search"); }
  bool focused(const std::string& key) {
    Gtk::Widget* focus = window->get_focus();
    return focus != nullptr && focus->get_name() == key;
  }

  std::unique_ptr<RouterHost> host;
};

TEST_F(SearchScreenTest, HintsUntilResultsWhichTheKeyboardReachesAndOpens) {
  open();
  // The field takes the focus by itself when the screen opens; nothing has clicked on it.
  ASSERT_TRUE(iterateUntil([&] { return focused("search_field"); }));
  auto* field = testing::control<Gtk::Entry>(*window, "search_field");
  EXPECT_EQ(field->get_placeholder_text(), "Cerca nelle tue fonti…");
  EXPECT_FALSE(field->get_has_frame());
  EXPECT_EQ(testing::control<Gtk::Button>(*window, "search_submit")->get_tooltip_text(), "Cerca");
  // Read as a screen reader reads them: the field by its hint, the icon buttons by their
  // tooltips, the hint's icon not at all.
  const auto tree = testing::accessibleTree(*window);
  for (const char* name : {"Cerca nelle tue fonti…", "Cerca", "Indietro"})
    EXPECT_TRUE(testing::reads(tree, name)) << name << "\n" << testing::dump(tree);
  EXPECT_TRUE(testing::allReadable(tree));
  EXPECT_EQ(hintIcon(), icons::kSearch);
  EXPECT_EQ(hintText(), "Cerca un argomento o una parola chiave (almeno 2 caratteri).");

  // One character is left after trimming, so the text is refused without a request and the error
  // takes the place of the opening hint.
  submit(" a ");
  EXPECT_EQ(hintIcon(), icons::kInfo);
  EXPECT_EQ(hintText(), "Inserisci almeno 2 caratteri.");
  EXPECT_EQ(searchRequests(), 0);

  // A search that finds nothing is not an error, and it has an icon and a text of its own.
  submit("zzqqxxyy");
  EXPECT_EQ(hintIcon(), icons::kSearchOff);
  EXPECT_EQ(hintText(), "Nessun risultato per questa ricerca.");

  // This search goes through the button, as the ones before went through Enter. The wait is for
  // the list as well as for the state, since the rows looked up below must exist.
  field->set_text("cometa");
  click(*testing::control<Gtk::Button>(*window, "search_submit"));
  ASSERT_TRUE(iterateUntil([&] { return !state().isLoading && shown("search_list"); }));
  ASSERT_GE(state().items.size(), 2u);
  // The service's count heads the results.
  ASSERT_TRUE(state().total.has_value());
  // The total counts all matches, the items only those loaded so far, so the total may be larger.
  EXPECT_GE(*state().total, static_cast<std::int64_t>(state().items.size()));
  EXPECT_EQ(testing::control<Gtk::Label>(*window, "search_count")->get_text(),
            resultCountText(*state().total));
  EXPECT_TRUE(shown("search_count")->get_visible());
  // One result takes the singular. At 1000 the text says "at least" and groups the thousands with
  // a dot.
  for (const auto& [total, text] : std::vector<std::pair<std::int64_t, std::string>>{
           {1, "1 risultato"}, {12, "12 risultati"}, {1000, "Almeno 1.000 risultati"}})
    EXPECT_EQ(resultCountText(total), text);
  Gtk::Widget* first = shown(rowKey(0));
  Gtk::Widget* second = shown(rowKey(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Once laid out, the rows are 10 pixels apart.
  EXPECT_TRUE(iterateUntil([&] {
    // The gap is the second row's top less the first row's top and height: with the first at 0 and
    // 80 high and the second at 90, it is 90 - 0 - 80 = 10. Allocations are only set by a layout
    // pass, hence the wait.
    return second->get_allocation().get_y() - first->get_allocation().get_y() -
               first->get_allocated_height() ==
           SearchScreen::kRowSpacing;
  }));

  field->grab_focus();
  pressKey(*window, GDK_KEY_Down);
  EXPECT_TRUE(focused(rowKey(0)));
  pressKey(*window, GDK_KEY_Down);
  EXPECT_TRUE(focused(rowKey(1)));
  // Two steps up from the second row: the first goes to row 0, the next one leaves the list for
  // the field.
  pressKey(*window, GDK_KEY_Up);
  pressKey(*window, GDK_KEY_Up);
  EXPECT_TRUE(focused("search_field"));
  // In the field the letters are text; on the rows j and k step along them.
  field->set_position(-1);
  // The cursor was put at the end, so the letter lands after "cometa".
  pressKey(*window, GDK_KEY_j);
  EXPECT_EQ(field->get_text(), "cometaj");
  EXPECT_TRUE(focused("search_field"));
  field->set_text("cometa");
  shown(rowKey(0))->grab_focus();
  pressKey(*window, GDK_KEY_j);
  EXPECT_TRUE(focused(rowKey(1)));
  pressKey(*window, GDK_KEY_k);
  EXPECT_TRUE(focused(rowKey(0)));
  field->grab_focus();
  pressKey(*window, GDK_KEY_Down);
  // Noted before Enter, to be compared with where the router goes.
  const std::string opened = "/article/" + std::to_string(state().items.front().id);
  pressKey(*window, GDK_KEY_Return);
  EXPECT_EQ(router().current().location, opened);
  // Back from the article, the focus is on the result again.
  pressKey(*window, GDK_KEY_Escape);
  ASSERT_TRUE(iterateUntil([&] { return screen() != nullptr && screen()->get_mapped(); }));
  EXPECT_TRUE(iterateUntil([&] { return focused(rowKey(0)); }));
}

TEST_F(SearchScreenTest, CaricaAltriTwiceAsksOnceThenTheEndShows) {
  open();
  submit("il");
  auto* more = testing::control<Gtk::Button>(*window, "search_load_more");
  ASSERT_NE(more, nullptr);
  // Kept to check below that adding a page leaves the existing row widgets in place and does not
  // rebuild them.
  Gtk::Widget* firstRow = shown(rowKey(0));
  more->clicked();
  // No main loop turn separates the two clicks, so the second comes while the first one's page is
  // still loading and must not ask for another.
  more->clicked();
  EXPECT_NE(shown("search_footer_progress"), nullptr);
  EXPECT_EQ(shown("search_load_more"), nullptr);
  ASSERT_TRUE(iterateUntil([&] { return !state().isLoadingMore; }));
  // One request for the search and one for the page, although the button was clicked twice.
  EXPECT_EQ(searchRequests(), 2);
  EXPECT_EQ(state().items.size(), 40u);
  EXPECT_EQ(shown(rowKey(0)), firstRow);
  // Index 39 is the last of the 40 articles, so the second page has its rows too.
  ASSERT_NE(shown(rowKey(39)), nullptr);

  // Scrolled near the end, the last page loads; its end shows no button.
  service.addFault(
      {{"path", "/search"},
       {"status", 200},
       {"envelope", false},
       {"content_type", "application/json"},
       {"body", json{{"items", {{{"id", 990001}, {"title", "Ultimo"}}}}, {"next_cursor", nullptr}}
                    .dump()}});
  auto position = screen()->scrollPosition();
  // The position can go no further than `upper` less the page size. Until the 40 rows are laid out
  // that limit is too low, and the value set next would be cut down to it.
  ASSERT_TRUE(iterateUntil([&] { return position->get_upper() > 2 * position->get_page_size(); }));
  // 100 pixels short of the end: with an upper of 3000 and a page of 600 the furthest position is
  // 2400 and this sets 2300. Being near the end is enough to load.
  position->set_value(position->get_upper() - position->get_page_size() - 100);
  ASSERT_TRUE(iterateUntil([&] { return shown("search_footer_end") != nullptr; }));
  // The search, the page from the button and the page from scrolling.
  EXPECT_EQ(searchRequests(), 3);
  EXPECT_NE(shown("search_990001"), nullptr);
  EXPECT_EQ(testing::control<Gtk::Label>(*window, "search_footer_end")->get_text(),
            "Fine dei risultati");
  EXPECT_EQ(shown("search_load_more"), nullptr);
}

TEST_F(SearchScreenTest, AFailureShowsItsMessageAndAFailedNextPageHidesTheList) {
  // A successful status with valid JSON whose `items` is a text and not a list. The service gives
  // no message of its own here, so the one shown comes from the program.
  const json unreadable = {{"path", "/search"},
                           {"status", 200},
                           {"envelope", false},
                           {"content_type", "application/json"},
                           {"body", R"({"items": "non una lista"})"}};
  const struct {
    const char* name;
    json fault;
    const char* message;
  } cases[] = {
      {"refused",
       {{"path", "/search"}, {"status", 502}, {"message", "Servizio non disponibile."}},
       "Servizio non disponibile."},
      {"unreadable", unreadable, "Il server ha risposto con un contenuto inatteso."},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fault is used up by one request, so the "il" search that follows gets a real answer and
    // the fault has to be added again for its next page.
    service.addFault(c.fault);
    submit("cometa");
    EXPECT_EQ(hintIcon(), icons::kInfo);
    EXPECT_EQ(hintText(), c.message);
    EXPECT_EQ(shown("search_list"), nullptr);

    // Searching again is the way to retry.
    submit("il");
    ASSERT_NE(shown("search_list"), nullptr);
    service.addFault(c.fault);
    click(*testing::control<Gtk::Button>(*window, "search_load_more"));
    ASSERT_TRUE(iterateUntil([&] { return !state().isLoadingMore; }));
    EXPECT_EQ(hintText(), c.message);
    // The controller keeps the results it had when a next page fails, but the screen shows the
    // message in their place.
    EXPECT_EQ(shown("search_list"), nullptr);
  }
}

TEST_F(SearchScreenTest, EscapeGoesBackAndReopeningShowsTheLastResultsWithAnEmptyField) {
  open();
  submit("cometa");
  ASSERT_NE(shown(rowKey(0)), nullptr);
  // Taken while the first screen is open, so that the reopened one is compared with what was
  // really shown before.
  const std::string firstKey = rowKey(0);
  ASSERT_TRUE(focused("search_field"));
  pressKey(*window, GDK_KEY_Escape);
  ASSERT_TRUE(iterateUntil([&] { return router().current().location == "/home"; }));
  EXPECT_EQ(screen(), nullptr);

  open();
  EXPECT_EQ(testing::control<Gtk::Entry>(*window, "search_field")->get_text(), "");
  // The results come from the controller in the service container, which outlives the screen. The
  // field's text belongs to the screen and starts empty again.
  EXPECT_NE(shown(firstKey), nullptr);
  // Alt+Left is a second way back, beside Escape.
  pressKey(*window, GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_EQ(router().current().location, "/home");
}

// The DISABLED_ prefix keeps gtest from running this unless disabled tests are asked for. It saves
// pictures and compares nothing.
TEST_F(SearchScreenTest, DISABLED_Screenshots) {
  for (bool dark : {false, true}) {
    theme->apply(dark);
    const std::string variant = dark ? "dark" : "light";
    // In the second round the screen of the first is still open. It is closed and its controller
    // discarded, otherwise the start picture would show the last results.
    if (screen() != nullptr) router().back();
    services->discard<SearchController>();
    open();
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, "search-start-" + variant);
    submit("cometa");
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, "search-results-" + variant);
  }
}

}  // namespace
}  // namespace orvane
