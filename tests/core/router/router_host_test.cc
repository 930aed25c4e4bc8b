// The router host in a real window: the screens of the stack and back navigation.
#include "core/router/router_host.h"

#include <gtest/gtest.h>

#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "support/local_service.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using namespace orvane::testing;

class RouterHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saveScreenshotsOnFailure();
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
    host = Gtk::manage(new RouterHost(*services, std::move(screens)));
    window.add(*host);
    window.set_default_size(800, 600);
    window.show_all();
    auto& auth = services->get<AuthController>();
    runTask(auth.login(service.demoEmail(), service.demoPassword()));
  }

  LocalService service;
  std::unique_ptr<ServiceContainer> services;
  Gtk::Window window;
  RouterHost* host = nullptr;
};

TEST_F(RouterHostTest, PushedScreensGoBackWithEscapeAndAltLeft) {
  auto& router = services->get<Router>();
  ASSERT_EQ(router.current().location, "/home");
  for (auto [keyval, modifiers] :
       {std::pair{GDK_KEY_Escape, GdkModifierType(0)}, std::pair{GDK_KEY_Left, GDK_MOD1_MASK}}) {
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

TEST_F(RouterHostTest, AnUnknownLocationShowsNotFoundWithAWayHome) {
  auto& router = services->get<Router>();
  router.push("/nessuna/parte");
  settle();
  ASSERT_NE(findByKey(*host, "not_found_screen"), nullptr);
  // Pushed: its top bar leads back.
  ASSERT_NE(findByKey(*host, "top_bar_back"), nullptr);
  click(*findByKey(*host, "top_bar_back"));
  EXPECT_EQ(router.current().location, "/home");
  router.push("/nessuna/parte");
  settle();
  click(*findByKey(*host, "not_found_home_button"));
  EXPECT_EQ(router.current().location, "/home");
  EXPECT_EQ(router.stack().size(), 1u);
}

}  // namespace
}  // namespace orvane
