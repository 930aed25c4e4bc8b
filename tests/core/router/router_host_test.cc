// The router host in a real window: the screens of the stack and back navigation.
#include "core/router/router_host.h"

#include <gtest/gtest.h>

#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "support/local_service.h"
#include "support/test_application.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using namespace orvane::testing;

class RouterHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saveScreenshotsOnFailure();
    // Set before the container is built, so code that reads the address from the environment, then
    // or later, finds the local service. TRUE replaces a value that is already there.
    g_setenv("ORVANE_API_BASE_URL", service.baseUrl().c_str(), TRUE);
    ServiceContainer::Overrides overrides;
    overrides.installedVersion = "1.0.0";
    services = std::make_unique<ServiceContainer>(std::move(overrides));
    ScreenRegistry screens;
    screens.add("/article/:id", [](ServiceContainer&, const RouteMatch& match) {
      auto label = std::make_unique<Gtk::Label>("articolo " + std::to_string(match.integer("id")));
      label->set_name("article_stand_in");
      return label;
    });
    // A search entry gives Escape a meaning of its own: it stops the search.
    screens.add("/search", [](ServiceContainer&, const RouteMatch&) {
      auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      // Managed: the box owns the entry once it is packed, so handing over the box hands over
      // both.
      auto* entry = Gtk::manage(new Gtk::SearchEntry());
      entry->set_name("search_stand_in");
      box->pack_start(*entry, Gtk::PACK_SHRINK);
      box->show_all();
      return box;
    });
    // Managed too: the window owns the host after add(), and the fixture's raw pointer must not be
    // deleted.
    host = Gtk::manage(new RouterHost(*services, std::move(screens)));
    joinTestApplication(window);
    window.add(*host);
    window.set_default_size(800, 600);
    window.show_all();
    auto& auth = services->get<AuthController>();
    // Without a signed-in user the guard would turn /home and the pushed screens into /login.
    runTask(auth.login(service.demoEmail(), service.demoPassword()));
  }

  // Members are destroyed in reverse order: the window with its host goes before the container the
  // host refers to, and the container before the service it talks to. Keep this order.
  LocalService service;
  std::unique_ptr<ServiceContainer> services;
  Gtk::Window window;
  RouterHost* host = nullptr;
};

TEST_F(RouterHostTest, PushedScreensGoBackWithEscapeAndAltLeft) {
  auto& router = services->get<Router>();
  ASSERT_EQ(router.current().location, "/home");
  // The cast gives both pairs the same type, which the braced list needs to be deduced.
  for (auto [keyval, modifiers] :
       {std::pair{GDK_KEY_Escape, GdkModifierType(0)}, std::pair{GDK_KEY_Left, GDK_MOD1_MASK}}) {
    // Taken before the push, so that comparing addresses afterwards shows whether the very same
    // widget came back.
    Gtk::Widget* below = host->currentScreen();
    router.push("/article/5");
    settle();
    ASSERT_NE(findByKey(*host, "article_stand_in"), nullptr);
    pressKey(window, keyval, modifiers);
    EXPECT_EQ(router.current().location, "/home");
    EXPECT_EQ(host->currentScreen(), below);  // the screen below was kept, not rebuilt
  }
  // Nothing to go back to: the keys do nothing.
  pressKey(window, GDK_KEY_Escape);
  EXPECT_EQ(router.current().location, "/home");
}

TEST_F(RouterHostTest, EscapeGoesToAFocusedEntryFirstAndBackOnlyWhenNothingTookIt) {
  auto& router = services->get<Router>();
  router.push("/search");
  settle();
  auto* entry = control<Gtk::SearchEntry>(*host, "search_stand_in");
  ASSERT_NE(entry, nullptr);
  int stops = 0;
  entry->signal_stop_search().connect([&stops] { ++stops; });
  entry->grab_focus();
  // The focused entry takes this Escape as its stop-search key, so the count rises and the router
  // stays on /search.
  pressKey(window, GDK_KEY_Escape);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(router.current().location, "/search");
  // Alt+Left is the window's wherever the focus is.
  pressKey(window, GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_EQ(router.current().location, "/home");

  router.push("/search");
  settle();
  // With no focused widget nothing takes the Escape, and it falls through to going back.
  window.unset_focus();
  pressKey(window, GDK_KEY_Escape);
  EXPECT_EQ(router.current().location, "/home");
}

TEST_F(RouterHostTest, GoingBackGivesTheFocusBackToTheWidgetThatHadIt) {
  auto& router = services->get<Router>();
  router.push("/search");
  settle();
  auto* entry = control<Gtk::SearchEntry>(*host, "search_stand_in");
  ASSERT_NE(entry, nullptr);
  entry->grab_focus();
  router.push("/article/5");
  settle();
  window.unset_focus();  // as a screen that takes the focus for itself
  router.back();
  settle();
  EXPECT_EQ(window.get_focus(), entry);

  // A screen replaced by "go" is not covered: nothing is remembered for it.
  router.push("/article/6");
  settle();
  window.unset_focus();
  router.go("/search");
  settle();
  // The entry still had the focus when /article/6 was pushed, so a widget wrongly remembered
  // across "go" would turn up here as the focus.
  EXPECT_NE(window.get_focus(), control<Gtk::SearchEntry>(*host, "search_stand_in"));
}

TEST_F(RouterHostTest, AnUnknownLocationShowsNotFoundWithAWayHome) {
  auto& router = services->get<Router>();
  router.push("/nessuna/parte");
  settle();
  // The guard lets a signed-in user through to unknown paths, so it is the host that has to supply
  // a screen for them.
  ASSERT_NE(findByKey(*host, "not_found_screen"), nullptr);
  // Pushed: its top bar leads back.
  ASSERT_NE(findByKey(*host, "top_bar_back"), nullptr);
  click(*findByKey(*host, "top_bar_back"));
  EXPECT_EQ(router.current().location, "/home");
  router.push("/nessuna/parte");
  settle();
  click(*findByKey(*host, "not_found_home_button"));
  EXPECT_EQ(router.current().location, "/home");
  // The button replaces the stack's content: pushing /home would have left three entries, /home,
  // /nessuna/parte and /home.
  EXPECT_EQ(router.stack().size(), 1u);
}

}  // namespace
}  // namespace orvane
