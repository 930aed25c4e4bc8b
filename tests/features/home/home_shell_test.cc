// The home shell in a real window, reached as the demo user signs in against the local
// news service through the real router and guard.
#include "features/home/home_shell.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <atk/atk.h>

#include <stdexcept>

#include "core/api/token_storage.h"
#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/router/router_host.h"
#include "core/service_container.h"
#include "core/ui/transient_messages.h"
#include "features/feed/feed_controller.h"
#include "features/feed/feed_screen.h"
#include "features/home/foreground_checks.h"
#include "features/home/per_user_state.h"
#include "support/app_window_test.h"
#include "support/private_display.h"
#include "support/test_loop.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::click;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::runTask;

// A screen standing in for one that is not part of this test.
std::unique_ptr<Gtk::Widget> standIn(const char* key) {
  auto label = std::make_unique<Gtk::Label>(key);
  label->set_name(key);
  return label;
}

// The routes of the program that the shell meets.
ScreenRegistry shellScreens() {
  // Only /home builds a real screen. The other routes give the router somewhere to land, so a test
  // judges them by location, not by content.
  ScreenRegistry screens;
  screens.add("/splash", [](ServiceContainer&, const RouteMatch&) { return standIn("splash"); });
  screens.add("/login", [](ServiceContainer&, const RouteMatch&) { return standIn("login"); });
  screens.add("/search", [](ServiceContainer&, const RouteMatch&) { return standIn("search"); });
  screens.add("/home", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<HomeShell>(services);
  });
  return screens;
}

// Used for absence as much as presence: the bar not in use and buttons a section does not offer
// must give false here.
bool shown(Gtk::Widget& root, const std::string& key) {
  return findByKey(root, key) != nullptr;
}

// Runs the shell behind the real router. SetUp leaves a test at /login with nobody signed in;
// openShell() and signOut() then move between the two screens by changing the session, never by
// navigating directly.
class HomeShellTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // lines below would go on with a window that may not have been made.
    if (IsSkipped()) return;
    window->set_default_size(1000, 700);
    host = std::make_unique<RouterHost>(*services, shellScreens());
    window->add(*host);
    host->show();
    window->show();
    // The start location is reached through the main loop, so it is waited for. A fatal failure
    // here keeps the test body from running.
    ASSERT_TRUE(iterateUntil([&] { return router().current().location == "/login"; }));
  }

  // The host was built on the container and sits in the window, so it goes before the base class
  // takes its own things down. After a skipped SetUp the host is null and the reset does nothing.
  void TearDown() override {
    host.reset();
    AppWindowTest::TearDown();
  }

  Router& router() { return services->get<Router>(); }
  AuthController& auth() { return services->get<AuthController>(); }
  HomeShell* shell() { return dynamic_cast<HomeShell*>(host->currentScreen()); }

  // Signs the demo user in; the guard then opens the shell.
  HomeShell& openShell() {
    // Login finishing does not mean the shell is up: the guard still has to change the route and
    // GTK has to map the screen. The check is an EXPECT because gtest's ASSERT macros need a
    // function returning void.
    runTask(auth().login(service.demoEmail(), service.demoPassword()));
    EXPECT_TRUE(iterateUntil([&] { return shell() != nullptr && shell()->get_mapped(); }));
    return *shell();
  }

  void signOut() {
    runTask(auth().logout());
    EXPECT_TRUE(iterateUntil([&] { return router().current().location == "/login"; }));
  }

  // Resizes the window and waits until the shell is laid out at that width.
  void resizeTo(int width) {
    window->resize(width, 700);
    // A resize is only a request to the window system. The allocated width changes later, in the
    // main loop, so checking the layout straight away would see the old one.
    EXPECT_TRUE(iterateUntil([&] { return shell()->get_allocated_width() == width; })) << width;
  }

  // Gives the text as shown, count included. label() below cuts it at the separator: "Per te · 12"
  // becomes "Per te", while "Salvati" has no separator, so find() gives npos and the whole text
  // stays.
  std::string title() { return testing::control<Gtk::Label>(*window, "home_title")->get_text(); }
  // The title without the feed's count of unread articles.
  std::string label() { return title().substr(0, title().find(" · ")); }

  std::unique_ptr<RouterHost> host;
};

// The widths cross the edge in both directions: 840 to 839 must swap the rail for the bottom bar,
// and 600 to 840 must bring it back. One pixel decides, so 840 itself still belongs to the rail.
TEST_F(HomeShellTest, RailFromWidth840BottomBarBelowFollowingResizes) {
  openShell();
  const struct {
    int width;
    bool rail;
  } cases[] = {{1000, true}, {840, true}, {839, false}, {600, false}, {840, true}, {839, false}};
  for (const auto& c : cases) {
    resizeTo(c.width);
    EXPECT_EQ(shell()->usesRail(), c.rail) << c.width;
    EXPECT_EQ(shown(*window, "home_navigation_rail"), c.rail) << c.width;
    EXPECT_EQ(shown(*window, "home_bottom_bar"), !c.rail) << c.width;
    // The items the user reaches are those of the bar shown.
    auto* bar = findByKey(*window, c.rail ? "home_navigation_rail" : "home_bottom_bar");
    // Stops the test before the null pointer would be dereferenced in the loop below.
    ASSERT_NE(bar, nullptr);
    for (const auto& section : kHomeSections) EXPECT_TRUE(shown(*bar, section.key)) << c.width;
  }
}

TEST_F(HomeShellTest, TitleFollowsTheSectionAndSearchIsOfferedOnlyOnTheFeed) {
  openShell();
  EXPECT_EQ(label(), "Per te");
  // The feed is selected at the start, so it comes last: each click is then a real change, and the
  // loop ends where the search button is on offer for the steps that follow.
  for (int index : {1, 2, 3, 4, 0}) {
    click(*findByKey(*window, kHomeSections[index].key));
    EXPECT_EQ(shell()->selected(), index);
    EXPECT_EQ(label(), kHomeSections[index].label);
    EXPECT_EQ(shown(*window, "home_search_button"), index == 0) << index;
  }
  auto* search = testing::control<Gtk::Button>(*window, "home_search_button");
  EXPECT_EQ(search->get_tooltip_text(), "Cerca");
  HomeShell* before = shell();
  click(*search);
  EXPECT_EQ(router().current().location, "/search");
  // Back on the shell: the same one, as it was left.
  router().back();
  // The same address means the shell stayed alive under the search screen instead of being built
  // anew on the way back.
  EXPECT_EQ(shell(), before);
  EXPECT_EQ(label(), "Per te");
}

TEST_F(HomeShellTest, TheFeedsRefreshButtonShowsTheRingWhileTheRefreshRuns) {
  openShell();
  auto* refresh = testing::control<Gtk::Button>(*window, "home_refresh_button");
  EXPECT_EQ(refresh->get_tooltip_text(), "Aggiorna");
  EXPECT_EQ(std::string(atk_object_get_name(refresh->get_accessible()->gobj())), "Aggiorna");
  auto* feed = dynamic_cast<FeedScreen*>(findByKey(*window, "home_section_feed"));
  ASSERT_NE(feed, nullptr);
  // The first load has to be over before counting starts, or its own ring and request could be
  // mistaken for those of the click.
  ASSERT_TRUE(iterateUntil([&] {
    return !feed->refreshing() && feed->get_mapped() &&
           !services->get<FeedController>().value().isLoading();
  }));
  auto* face = dynamic_cast<Gtk::Stack*>(refresh->get_child());
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->get_visible_child_name(), "icon");
  int ringShown = 0;
  // Counts changes of the visible child as they happen. Polling could miss a ring that came and
  // went between two looks.
  sigc::connection counting = face->property_visible_child().signal_changed().connect([&] {
    if (face->get_visible_child_name() == "ring") ++ringShown;
  });
  // Opening the feed has already asked the service, so the check compares with this count: exactly
  // one more request may follow the click.
  const int before = service.requestCount("GET", "/feed");
  click(*refresh);
  ASSERT_TRUE(iterateUntil([&] { return ringShown == 1 && !feed->refreshing(); }));
  EXPECT_EQ(face->get_visible_child_name(), "icon");
  EXPECT_EQ(service.requestCount("GET", "/feed"), before + 1);
  counting.disconnect();
  // Offered only where the section has a list to refresh from the top bar.
  click(*findByKey(*window, kHomeSections[4].key));
  EXPECT_FALSE(shown(*window, "home_refresh_button"));
}

TEST_F(HomeShellTest, TheFeedsTitleCountsTheUnreadArticlesUntilAllAreMarkedRead) {
  // An account of its own, so that marking everything read leaves the demo account alone.
  const json session = service.registerAccount("tutti-letti@orvane.test");
  runTask(auth().login("tutti-letti@orvane.test", "una-password-di-prova"));
  ASSERT_TRUE(iterateUntil([&] { return shell() != nullptr && shell()->get_mapped(); }));
  // Asks the service directly with the token from registration, past the program's own state, so
  // the title is compared with an independent count.
  const auto unreadOnService = [&] {
    return service.call("GET", "/feed/unread", nullptr, session.at("access_token"))
        .json()["total"]
        .get<int>();
  };
  const int unread = unreadOnService();
  ASSERT_GT(unread, 0);
  EXPECT_TRUE(iterateUntil([&] { return title() == "Per te · " + std::to_string(unread); }))
      << title();
  // Other sections show their own title alone.
  click(*findByKey(*window, kHomeSections[2].key));
  // Compares the full title rather than label(), which would hide a count left behind.
  EXPECT_EQ(title(), "Salvati");
  EXPECT_FALSE(shown(*window, "home_mark_all_read_button"));
  click(*findByKey(*window, kHomeSections[0].key));

  std::vector<std::string> messages;
  // Connected before the click, so the message cannot be emitted while nobody listens.
  services->get<TransientMessages>().signalShow().connect(
      [&](const std::string& text) { messages.push_back(text); });
  auto* markAll = testing::control<Gtk::Button>(*window, "home_mark_all_read_button");
  EXPECT_EQ(markAll->get_tooltip_text(), "Segna tutti come letti");
  click(*markAll);
  EXPECT_EQ(title(), "Per te");  // at once
  ASSERT_TRUE(iterateUntil([&] { return !messages.empty(); }));
  EXPECT_EQ(messages, std::vector<std::string>{"Tutti gli articoli segnati come letti"});
  // The title dropped its count before the confirmation arrived; this shows that the service
  // agrees and the change was not only on screen.
  EXPECT_EQ(unreadOnService(), 0);
  EXPECT_EQ(title(), "Per te");
}

TEST_F(HomeShellTest, ControlDigitsChooseSectionsAndControlFOpensSearch) {
  openShell();
  for (int index : {2, 4, 0, 3, 1}) {
    // The digit key values are consecutive, so index 2 gives GDK_KEY_3: section indexes start at
    // 0, shortcuts at 1.
    pressKey(*window, GDK_KEY_1 + index, GDK_CONTROL_MASK);
    EXPECT_EQ(shell()->selected(), index);
    EXPECT_EQ(label(), kHomeSections[index].label);
  }
  HomeShell* home = shell();
  pressKey(*window, GDK_KEY_f, GDK_CONTROL_MASK);
  EXPECT_EQ(router().current().location, "/search");
  // Under the search screen the shell takes no keys.
  ASSERT_TRUE(iterateUntil([&] { return !home->get_mapped(); }));
  pressKey(*window, GDK_KEY_f, GDK_CONTROL_MASK);
  pressKey(*window, GDK_KEY_3, GDK_CONTROL_MASK);
  // Home and search make two entries. Had the hidden shell taken the second Control+F, a third
  // would be on the stack.
  EXPECT_EQ(router().stack().size(), 2u);
  router().back();
  // Index 1 is the last choice of the loop above. The Control+3 pressed under the search screen
  // would have left 2.
  EXPECT_EQ(shell()->selected(), 1);
}

// The icon shown by a navigation item.
std::string iconOf(Gtk::Widget& item) {
  // Walks down the item with a list of widgets still to visit and returns the name of the first
  // image met. Children are taken from the back, so the last child is looked at first. Without an
  // image the result is empty.
  std::vector<Gtk::Widget*> pending{&item};
  while (!pending.empty()) {
    Gtk::Widget* widget = pending.back();
    pending.pop_back();
    if (auto* image = dynamic_cast<Gtk::Image*>(widget))
      return image->property_icon_name().get_value();
    if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
      for (Gtk::Widget* child : container->get_children()) pending.push_back(child);
    }
  }
  return {};
}

TEST_F(HomeShellTest, TheSelectedSectionShowsItsFilledIconInRailAndBottomBar) {
  openShell();
  // One width on each side of the rail's limit, so the same checks run on both bars.
  for (int width : {1000, 700}) {
    resizeTo(width);
    auto* bar = findByKey(
        *window, width >= HomeShell::kRailMinWidth ? "home_navigation_rail" : "home_bottom_bar");
    ASSERT_NE(bar, nullptr);
    for (int selected : {3, 0, 2, 4, 1}) {
      pressKey(*window, GDK_KEY_1 + selected, GDK_CONTROL_MASK);
      ASSERT_EQ(shell()->selected(), selected);
      for (int index = 0; index < kHomeSectionCount; ++index) {
        const HomeSectionInfo& section = kHomeSections[index];
        // Checks the unselected items too: with index 3 selected, 3 must show its filled icon and
        // the rest their plain one, so an item that stays filled after losing the selection fails.
        EXPECT_EQ(iconOf(*findByKey(*bar, section.key)),
                  index == selected ? section.selectedIcon : section.icon)
            << width << ": " << section.key << " with " << selected << " selected";
      }
    }
  }
  // Every section has a filled form of its own.
  for (const HomeSectionInfo& section : kHomeSections) {
    // Compares the characters, not the pointers. If the two names were equal, the check above
    // would pass even when selecting changed nothing.
    EXPECT_STRNE(section.icon, section.selectedIcon) << section.key;
  }
}

TEST_F(HomeShellTest, SectionScreensStayTheSameWhileSwitching) {
  openShell();
  auto* stack = testing::control<Gtk::Stack>(*window, "home_sections");
  ASSERT_NE(stack, nullptr);
  std::vector<Gtk::Widget*> first;
  for (const auto& section : kHomeSections) {
    click(*findByKey(*window, section.key));
    // Filled in the order of kHomeSections, so first[index] is the screen of that section in the
    // second round.
    first.push_back(stack->get_visible_child());
  }
  for (int index : {3, 0, 4, 1, 2}) {
    click(*findByKey(*window, kHomeSections[index].key));
    EXPECT_EQ(stack->get_visible_child(), first[index]) << index;
  }
  // A screen built again on a later visit and added to the stack would raise this number.
  EXPECT_EQ(stack->get_children().size(), 5u);
}

TEST_F(HomeShellTest, EsciSignsOutAndTheGuardShowsTheSignInScreen) {
  openShell();
  auto* account = testing::control<Gtk::MenuButton>(*window, "home_account_button");
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->get_tooltip_text(), "Account");
  click(*account);
  auto* entry = testing::control<Gtk::ModelButton>(*window, "home_logout");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->property_text().get_value(), "Esci");
  click(*entry);
  ASSERT_TRUE(iterateUntil([&] { return router().current().location == "/login"; }));
  EXPECT_EQ(shell(), nullptr);
  EXPECT_EQ(auth().state().status, AuthStatus::unauthenticated);
  EXPECT_FALSE(runTask(services->get<TokenStorage>().hasRefreshToken()));
  // The service is told in the background.
  EXPECT_TRUE(iterateUntil([&] { return service.requestCount("POST", "/auth/logout") == 1; }));
}

// Holders for the per-user reset: each instance knows its serial number.
struct UserHolder {
  // The counter is static and never goes back, so a serial means something only next to an earlier
  // one. A higher number on the next get() proves that the container made a new instance.
  explicit UserHolder(ServiceContainer&) : serial(++made) {}
  int serial;
  static inline int made = 0;
};

// The counterpart of UserHolder: built the same way but never listed with PerUserState, so its
// serial must not move.
struct SharedHolder {
  explicit SharedHolder(ServiceContainer&) : serial(++made) {}
  int serial;
  static inline int made = 0;
};

TEST_F(HomeShellTest, EverySignInDiscardsTheListedHoldersOnly) {
  auto& perUser = services->get<PerUserState>();
  perUser.add<UserHolder>();
  perUser.add<UserHolder>();  // once is enough
  int familyResets = 0;       // a keyed family joins with its own function
  perUser.add([&familyResets](ServiceContainer&) { ++familyResets; });
  int shared = services->get<SharedHolder>().serial;
  for (int round = 1; round <= 2; ++round) {
    // Read while signed out, which also makes sure an instance exists to be discarded. On a first
    // run the serial goes from 1 to 2 in round one and from 2 to 3 in round two.
    int before = services->get<UserHolder>().serial;
    openShell();
    EXPECT_EQ(services->get<UserHolder>().serial, before + 1) << round;
    EXPECT_EQ(services->get<SharedHolder>().serial, shared) << round;
    // Equal to the round only if signing out resets nothing: a reset at sign-out as well would
    // give 3 in round two.
    EXPECT_EQ(familyResets, round);
    signOut();
  }
}

// The pointer is copied into the coroutine's frame, so the count does not depend on the lambda
// that started it. The counter itself must outlive the task.
Task<void> countRun(int* runs) {
  ++*runs;
  co_return;
}

// Gives `window` the keyboard focus, which makes it the active window.
bool activate(Gtk::Window& window) {
  // Presenting a window only asks for the focus; whether it became active is known once the main
  // loop has handled the events.
  window.present();
  return iterateUntil([&] { return window.is_active(); });
}

TEST_F(HomeShellTest, ForegroundChecksRunWhenTheShellOpensAndOnEveryReturn) {
  int runs = 0;
  auto& checks = services->get<ForegroundChecks>();
  // A check that fails while starting keeps neither the shell nor the others from running.
  checks.add([](ServiceContainer&) -> Task<void> { throw std::runtime_error("non pronto"); });
  // Added after the failing check, so a run that stopped at the first failure would leave the
  // count at 0.
  checks.add([&runs](ServiceContainer&) { return countRun(&runs); });
  Gtk::Window other;
  other.set_default_size(200, 100);
  other.show();
  // The window is active before the shell opens, so the first run counted comes from the opening
  // and not from a gain of focus.
  ASSERT_TRUE(activate(*window));

  openShell();
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(activate(other));
  // Losing the focus must not run the checks; only coming back does.
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(activate(*window));
  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(activate(other));
  ASSERT_TRUE(activate(*window));
  EXPECT_EQ(runs, 3);

  // Gone with the shell.
  signOut();
  ASSERT_TRUE(activate(other));
  ASSERT_TRUE(activate(*window));
  EXPECT_EQ(runs, 3);
}

// Pictures of the shell in both themes, for people to look at: scripts/screenshots takes
// them; the tests never run this.
TEST_F(HomeShellTest, DISABLED_Screenshots) {
  openShell();
  auto* stack = testing::control<Gtk::Stack>(*window, "home_sections");
  auto picture = [&](const std::string& name) {
    // A picture taken during the section change would show two sections at once, so the transition
    // ends first, and then the window has to stop changing.
    iterateUntil([&] { return !stack->get_transition_running(); });
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, name);
  };
  for (bool dark : {false, true}) {
    theme->apply(dark);
    std::string variant = dark ? "dark" : "light";
    resizeTo(1000);
    click(*findByKey(*window, "home_nav_feed"));
    picture("shell-" + variant);
    resizeTo(700);
    click(*findByKey(*window, "home_nav_saved"));
    picture("shell-narrow-" + variant);
    click(*findByKey(*window, "home_account_button"));
    picture("shell-menu-" + variant);
    // A second click closes the menu again, so the next theme's first picture is taken without it.
    click(*findByKey(*window, "home_account_button"));
  }
}

// Sections that scroll, to see positions kept and the feed brought to its top.
HomeSectionView tallSection(ServiceContainer&) {
  auto scrolled = std::make_unique<Gtk::ScrolledWindow>();
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  // Far taller than the 600 pixel window of the test, which leaves room to scroll to the offsets
  // used there.
  content->set_size_request(-1, 4000);
  scrolled->add(*content);
  scrolled->show_all();
  // Taken before the move below empties the unique_ptr. The returned function uses this pointer,
  // so it may be called only while the section's widget lives.
  Gtk::ScrolledWindow* shown = scrolled.get();
  return {std::move(scrolled), [shown] { shown->get_vadjustment()->set_value(0); }};
}

// Needs neither service nor sign-in: the shell is built directly with its own section factories.
// Locals are destroyed in reverse order, so the shell goes before the window and the container it
// was given.
TEST(HomeShellScrollTest, PositionsStayAndOnlyTheFeedChosenAgainGoesToItsTop) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  ServiceContainer services;
  HomeSectionFactories tall;
  tall.fill(tallSection);
  Gtk::Window window;
  window.set_default_size(900, 600);
  HomeShell shell(services, tall);
  window.add(shell);
  shell.show();
  window.show();
  auto* stack = testing::control<Gtk::Stack>(window, "home_sections");
  // Takes the stack's children to be in section order, so index 0 is the feed and 2 the saved
  // list.
  auto offset = [&](int index) {
    auto children = stack->get_children();
    return dynamic_cast<Gtk::ScrolledWindow*>(children[index])->get_vadjustment()->get_value();
  };
  auto scroll = [&](int index, double value) {
    auto children = stack->get_children();
    auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(children[index]);
    // An adjustment clamps its value to the range it has. Before layout that range is too short
    // and 1500 would be cut down, so this waits until the content's height has arrived.
    EXPECT_TRUE(iterateUntil([&] { return scrolled->get_vadjustment()->get_upper() > 3000; }));
    scrolled->get_vadjustment()->set_value(value);
  };
  // A section is laid out, and can scroll, once it has been shown.
  click(*findByKey(window, "home_nav_saved"));
  scroll(2, 800);
  click(*findByKey(window, "home_nav_feed"));
  scroll(0, 1500);

  // Each step gives the section to click, then the index and the two offsets expected afterwards.
  // Choosing saved twice keeps 800, and returning to the feed from topics keeps 1500; only the
  // last step, the feed chosen while already shown, brings it to 0.
  const struct {
    const char* key;
    int shown;
    double feed;
    double saved;
  } steps[] = {
      {"home_nav_saved", 2, 1500, 800},  {"home_nav_saved", 2, 1500, 800},
      {"home_nav_topics", 1, 1500, 800}, {"home_nav_feed", 0, 1500, 800},
      {"home_nav_feed", 0, 0, 800},
  };
  for (const auto& step : steps) {
    click(*findByKey(window, step.key));
    EXPECT_EQ(shell.selected(), step.shown) << step.key;
    EXPECT_EQ(stack->get_visible_child(), stack->get_children()[step.shown]) << step.key;
    EXPECT_EQ(offset(0), step.feed) << step.key;
    EXPECT_EQ(offset(2), step.saved) << step.key;
  }
}

}  // namespace
}  // namespace orvane
