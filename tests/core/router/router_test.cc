// The routes the features declare, the guard and the router's stack.
#include "core/router/router.h"

#include <gtest/gtest.h>

#include "app_screens.h"
#include "core/api/api_client.h"
#include "core/api/token_storage.h"
#include "core/auth/auth_controller.h"
#include "core/auth/auth_repository.h"
#include "core/auth/last_user_record.h"
#include "core/auth/widget_sync.h"
#include "core/router/route_table.h"
#include "core/service_container.h"
#include "features/article/article_routes.h"
#include "features/briefing/briefing_routes.h"
#include "features/cluster/cluster_routes.h"
#include "features/sources/sources_routes.h"
#include "features/topics/topics_routes.h"
#include "support/local_service.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using testing::iterateUntil;
using testing::runTask;

// The application's routes, as every feature added them.
std::optional<RouteMatch> matchRoute(std::string_view location) {
  // Built on the first call and shared by the tests after it; being const, it can't carry changes
  // from one test to another.
  static const ScreenRegistry screens = appScreens();
  return screens.match(location);
}

TEST(GuardTest, KeepsEachStatusToItsScreens) {
  struct Case {
    AuthStatus status;
    const char* path;
    std::optional<std::string> redirect;
  };
  // A redirect of nullopt means the path may stay. Unknown allows just /splash, unauthenticated
  // just /login and /register. Authenticated refuses those three and lets the rest pass, even
  // /nowhere, which is left for the not-found screen.
  const Case cases[] = {
      {AuthStatus::unknown, "/splash", std::nullopt},
      {AuthStatus::unknown, "/login", "/splash"},
      {AuthStatus::unknown, "/search", "/splash"},
      {AuthStatus::unauthenticated, "/login", std::nullopt},
      {AuthStatus::unauthenticated, "/register", std::nullopt},
      {AuthStatus::unauthenticated, "/splash", "/login"},
      {AuthStatus::unauthenticated, "/home", "/login"},
      {AuthStatus::unauthenticated, "/nowhere", "/login"},
      {AuthStatus::authenticated, "/login", "/home"},
      {AuthStatus::authenticated, "/register", "/home"},
      {AuthStatus::authenticated, "/splash", "/home"},
      {AuthStatus::authenticated, "/article/3", std::nullopt},
      {AuthStatus::authenticated, "/nowhere", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guardRedirect(c.status, c.path), c.redirect) << toString(c.status) << " " << c.path;
  }
}

TEST(RouteTableTest, MatchesTheFeaturesPatternsWithParameters) {
  struct Case {
    const char* location;
    const char* pattern;  // null: no route
    std::int64_t id;
  };
  // integer() yields 0 for text that is not a number as a whole, so "12x" gives 0 and not 12. It
  // also yields 0 when the pattern has no such parameter, which is why the fixed paths expect 0.
  // The query is cut off before matching, and a pattern must cover the entire path: /home/extra
  // does not match /home.
  const Case cases[] = {
      {"/article/42", "/article/:id", 42},
      {"/article/abc", "/article/:id", 0},
      {"/article/12x", "/article/:id", 0},
      {"/briefing/today", "/briefing/today", 0},
      {"/briefing/today?generate=1", "/briefing/today", 0},
      {"/briefing/archive", "/briefing/archive", 0},
      {"/briefing/7", "/briefing/:id", 7},
      {"/sources/5/edit", "/sources/:id/edit", 5},
      {"/clusters/9", "/clusters/:id", 9},
      {"/home", "/home", 0},
      {"/home/extra", nullptr, 0},
      {"/nowhere", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const auto& c : cases) {
    auto match = matchRoute(c.location);
    if (c.pattern == nullptr) {
      EXPECT_FALSE(match.has_value()) << c.location;
      continue;
    }
    // Stops the test on a missing match, because the lines below dereference the optional.
    ASSERT_TRUE(match.has_value()) << c.location;
    EXPECT_EQ(match->pattern, c.pattern) << c.location;
    EXPECT_EQ(match->integer("id"), c.id) << c.location;
  }
  // A query value comes back as text, and an absent key as nullopt, which callers can tell from an
  // empty value.
  EXPECT_EQ(matchRoute("/briefing/today?generate=1")->queryValue("generate"), "1");
  EXPECT_EQ(matchRoute("/briefing/today")->queryValue("generate"), std::nullopt);
}

TEST(RouteTableTest, AFixedPathWinsOverAParameterWhateverTheOrderOfAdding) {
  ScreenRegistry screens;
  // Matching needs the patterns alone, so the builders can stay empty. The parameter goes in first
  // on purpose: ":id" would also fit "today", and a search that took the first fit would return
  // the wrong route.
  screens.add("/briefing/:id", {});
  screens.add("/briefing/today", {});
  EXPECT_EQ(screens.match("/briefing/today")->pattern, "/briefing/today");
  EXPECT_EQ(screens.match("/briefing/3")->pattern, "/briefing/:id");
  EXPECT_FALSE(screens.match("/briefing"));
}

TEST(RoutesTest, BuildsPathsWithEncodedParameters) {
  EXPECT_EQ(routes::article(12), "/article/12");
  EXPECT_EQ(routes::cluster(3), "/clusters/3");
  EXPECT_EQ(routes::sourceEdit(8), "/sources/8/edit");
  EXPECT_EQ(routes::briefing(7), "/briefing/7");
  // An empty label leaves out the whole query, not just its value.
  EXPECT_EQ(routes::topicFeed("ai", ""), "/topics/ai");
  EXPECT_EQ(routes::topicFeed("ai", "Intelligenza artificiale"),
            "/topics/ai?label=Intelligenza%20artificiale");
  // The trailing slash makes an empty last segment, which still fills the parameter; the route
  // matches with an empty slug.
  EXPECT_EQ(matchRoute("/topics/")->text("slug"), "");
  // A "+" written in a query is a blank; an escaped one stays a plus sign.
  EXPECT_EQ(matchRoute("/topics/x?label=Apple+TV%2B")->queryValue("label"), "Apple TV+");
}

TEST(RoutesTest, BuiltPathsLeadBackToTheirParameters) {
  struct Case {
    const char* slug;
    const char* label;
  };
  // The characters are those with a meaning in a location: a slash would split the slug into two
  // segments, "&", "=" and "#" would cut the label short, "%" would start a false escape and "+"
  // would read as a blank.
  const Case cases[] = {
      {"città/è", "A & B"},    {"c++", "C++"},     {"apple-tv+", "Apple TV+"},
      {"a+b c", "1 + 1 = 2?"}, {"100%", "50% #1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // For "città/è" to come back whole, the path must be split at its slashes before its segments
    // are decoded.
    auto match = matchRoute(routes::topicFeed(c.slug, c.label));
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->pattern, "/topics/:slug");
    EXPECT_EQ(match->text("slug"), c.slug);
    EXPECT_EQ(match->queryValue("label"), c.label);
  }
}

// One local service runs for the whole suite, while the client objects are built anew for each
// test. Those are initialised in the order they are declared: the client takes the token storage,
// the repository takes both, and the widget sync takes the container. Moving one above what it
// refers to would hand it an object not yet built.
class RouterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { running = std::make_unique<testing::LocalService>(); }
  static void TearDownTestSuite() { running.reset(); }
  // The service outlives the test, so a fault left in place would also hit the next one.
  void TearDown() override { service.clearFaults(); }

  testing::LocalService& service = *running;
  TokenStorage tokens{nullptr};
  ApiClient api{ApiClient::serviceConfig(running->baseUrl()), tokens};
  LastUserRecord noRecord{std::nullopt};
  AuthRepository repository{api, tokens, noRecord};
  ServiceContainer services;
  WidgetSync widgetSync{services};

  static inline std::unique_ptr<testing::LocalService> running;
};

TEST_F(RouterTest, FollowsTheAuthenticationStateFromTheSplashScreen) {
  auto signedIn = service.signInDemo();
  // Saved before the controller exists, so that it finds a session to restore.
  runTask(tokens.save(signedIn.at("access_token").get<std::string>(),
                      signedIn.at("refresh_token").get<std::string>()));
  // Holds back the answer to /me, which keeps the status unknown while the splash checks below
  // run.
  service.addFault({{"path", "/me"}, {"delay_ms", 300}});
  AuthController auth(repository, widgetSync);
  // Declared after the controller it refers to, and so destroyed before it.
  Router router(auth);
  EXPECT_EQ(router.current().location, "/splash");

  router.push("/search");  // still unknown
  EXPECT_EQ(router.current().location, "/splash");
  // The refused push left no entry behind; /splash is still alone on the stack.
  EXPECT_FALSE(router.canGoBack());

  ASSERT_TRUE(iterateUntil([&] { return router.current().location == "/home"; }));
  // The step from unknown to authenticated counts as one refresh, and the push before it as none.
  EXPECT_EQ(router.refreshCount(), 1);

  // The guard applies to "go" as well: a signed-in user asking for /login ends up at /home.
  router.go("/login");
  EXPECT_EQ(router.current().location, "/home");

  router.push("/article/4");
  router.push("/search");
  // The stack is now /home, /article/4, /search, and back() drops the last of them.
  EXPECT_EQ(router.stack().size(), 3u);
  router.back();
  EXPECT_EQ(router.current().location, "/article/4");

  runTask(auth.logout());
  EXPECT_EQ(router.current().location, "/login");
  // Signing out replaces the two remaining entries by /login alone, so going back can't reach a
  // screen of the ended session.
  EXPECT_EQ(router.stack().size(), 1u);
  router.go("/register");
  EXPECT_EQ(router.current().location, "/register");
}

}  // namespace
}  // namespace orvane
