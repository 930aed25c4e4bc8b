// The authentication state holder against the real local news service.
#include "core/auth/auth_controller.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/token_storage.h"
#include "core/auth/auth_repository.h"
#include "core/auth/last_user_record.h"
#include "core/auth/widget_sync.h"
#include "core/service_container.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using testing::iterateUntil;
using testing::runTask;

// A client and holder as the program builds them, with the tokens in memory only and the
// last-user record in a private folder.
struct Session {
  explicit Session(const std::string& baseUrl)
      : api(ApiClient::serviceConfig(baseUrl), tokens), repository(api, tokens, lastUser) {}

  // The controller works on members of this Session and must go before it does. Calling this again
  // on the same Session imitates a new start of the program, with the tokens and the last-user
  // record left by the previous one.
  std::unique_ptr<AuthController> start() {
    return std::make_unique<AuthController>(repository, widgetSync);
  }

  // Waits until the holder has left the state unknown.
  static AuthStatus settled(AuthController& controller) {
    // The result of the wait is not checked here. If it gives up, the status returned is still
    // unknown and the caller's comparison fails.
    iterateUntil([&] { return controller.state().status != AuthStatus::unknown; });
    return controller.state().status;
  }

  // The order of the members matters, as they are built from top to bottom and destroyed in
  // reverse. The record lies in folder, api takes tokens, repository takes api, tokens and
  // lastUser, and widgetSync takes services.
  TokenStorage tokens{nullptr};
  testing::TempDir folder;
  LastUserRecord lastUser{folder / LastUserRecord::kFileName};
  ApiClient api;
  AuthRepository repository;
  ServiceContainer services;
  WidgetSync widgetSync{services};
};

class AuthControllerTest : public ::testing::Test {
 protected:
  // One service serves the whole suite, so its state carries over between tests. That is why SetUp
  // resets the request counts and TearDown removes the faults.
  static void SetUpTestSuite() { running = std::make_unique<testing::LocalService>(); }
  static void TearDownTestSuite() { running.reset(); }
  void SetUp() override { service.resetRequestCounts(); }
  void TearDown() override { service.clearFaults(); }

  // Signs in at the service directly and not through a controller, so tokens are stored but no
  // last-user record is written. A controller started afterwards finds a session to restore.
  void storeDemoTokens(Session& session) {
    auto signedIn = service.signInDemo();
    runTask(session.tokens.save(signedIn.at("access_token").get<std::string>(),
                                signedIn.at("refresh_token").get<std::string>()));
  }

  static inline std::unique_ptr<testing::LocalService> running;
  // Bound when the fixture object is made for a test, which is after SetUpTestSuite has filled
  // running.
  testing::LocalService& service = *running;
};

TEST_F(AuthControllerTest, WithoutAStoredSessionNoRequestIsSentAndTheUserIsSignedOut) {
  Session session(service.baseUrl());
  auto controller = session.start();
  EXPECT_EQ(Session::settled(*controller), AuthStatus::unauthenticated);
  EXPECT_EQ(service.requestCount("GET", "/me"), 0);
}

TEST_F(AuthControllerTest, AStoredSessionIsRestored) {
  Session session(service.baseUrl());
  storeDemoTokens(session);
  auto controller = session.start();
  // The restore needs the loop, which has not been iterated since start(), so nothing can be known
  // yet.
  EXPECT_EQ(controller->state().status, AuthStatus::unknown);
  ASSERT_EQ(Session::settled(*controller), AuthStatus::authenticated);
  EXPECT_EQ(controller->state().user->email, service.demoEmail());
}

// No last-user record exists in these cases, so each failed restore ends signed out. What differs
// is the tokens: they survive a dropped connection or a 503, and are removed after a refused
// refresh or an answer without the user.
TEST_F(AuthControllerTest, RestoreOutcomesKeepOrRemoveTheTokens) {
  struct Case {
    const char* name;
    nlohmann::json fault;  // null: none
    bool expireAccess;
    bool spoilRefresh;
    bool tokensKept;
  };
  const Case cases[] = {
      // The service cannot be reached: the next start with a connection restores.
      {"offline", {{"path", "/me"}, {"drop", true}, {"times", 0}}, false, false, true},
      // The access token expired and the refresh fails: the session is over.
      {"refresh refused", nullptr, true, true, false},
      // An answer without the user.
      {"no user",
       {{"path", "/me"},
        {"status", 200},
        {"envelope", false},
        {"body", "{}"},
        {"content_type", "application/json"}},
       false,
       false,
       false},
      {"server error", {{"path", "/me"}, {"status", 503}}, false, false, true},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    Session session(service.baseUrl());
    storeDemoTokens(session);
    if (testCase.spoilRefresh) {
      // Replaces the refresh token alone. The access token stays, and once it is expired on the
      // service the refresh is attempted with a token the service does not know.
      runTask(session.tokens.save(runTask(session.tokens.accessToken()).value(), "sbagliato"));
    }
    // Has to come after storeDemoTokens, so that it hits the very access token the controller is
    // about to use.
    if (testCase.expireAccess) service.expireAccessTokens();
    if (!testCase.fault.is_null()) service.addFault(testCase.fault);
    auto controller = session.start();
    EXPECT_EQ(Session::settled(*controller), AuthStatus::unauthenticated);
    EXPECT_EQ(runTask(session.tokens.hasRefreshToken()), testCase.tokensKept);
    // TearDown runs once after the whole loop, so a fault left here would reach the next case.
    service.clearFaults();
  }
}

// Follows the record through a session: absent while signed out, written by a login, written again
// by a restore, and removed by a logout.
TEST_F(AuthControllerTest, TheLastUserRecordFollowsTheSession) {
  Session session(service.baseUrl());
  auto controller = session.start();
  ASSERT_EQ(Session::settled(*controller), AuthStatus::unauthenticated);
  EXPECT_FALSE(runTask(session.lastUser.load()).has_value());

  runTask(controller->login(service.demoEmail(), service.demoPassword()));
  ASSERT_TRUE(runTask(session.lastUser.load()).has_value());
  EXPECT_EQ(*runTask(session.lastUser.load()), *controller->state().user);
  // The record is the user alone: no token reaches the file.
  std::string file = testing::readFile(session.folder / LastUserRecord::kFileName);
  EXPECT_EQ(file.find(*runTask(session.tokens.refreshToken())), std::string::npos);
  EXPECT_EQ(file.find(*runTask(session.tokens.accessToken())), std::string::npos);

  // The tokens stay while the record goes, so a record found after the restore was written by the
  // restore and is not left over from the login.
  runTask(session.lastUser.remove());
  auto restored = session.start();
  ASSERT_EQ(Session::settled(*restored), AuthStatus::authenticated);
  EXPECT_EQ(runTask(session.lastUser.load()), restored->state().user);

  runTask(restored->logout());
  EXPECT_FALSE(runTask(session.lastUser.load()).has_value());
}

TEST_F(AuthControllerTest, AStartThatCannotCheckTheSessionOpensOfflineAsTheLastUser) {
  // Started and stopped again to obtain an address at which nothing answers any more.
  testing::LocalService stopped;
  const std::string unreachable = stopped.baseUrl();
  stopped.stop();
  struct Case {
    const char* name;
    bool serviceStopped;
    nlohmann::json fault;  // null: none
    bool refused;          // the stored session is over on the service
    AuthStatus status;
  };
  const Case cases[] = {
      {"service stopped", true, nullptr, false, AuthStatus::authenticated},
      {"server error",
       false,
       {{"path", "/me"}, {"status", 500}, {"times", 0}},
       false,
       AuthStatus::authenticated},
      {"refresh refused", false, nullptr, true, AuthStatus::unauthenticated},
      {"forbidden", false, {{"path", "/me"}, {"status", 403}}, false, AuthStatus::unauthenticated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(c.serviceStopped ? unreachable : service.baseUrl());
    // The sign-in goes to the running service even when the session points at the stopped one, so
    // the stored user and tokens are genuine in every case.
    auto signedIn = service.signInDemo();
    User user = User::fromJson(signedIn.at("user"));
    // This record makes the difference from RestoreOutcomesKeepOrRemoveTheTokens: with it, a start
    // that cannot reach a working service opens as this user instead of signed out.
    runTask(session.lastUser.save(user));
    runTask(session.tokens.save(
        signedIn.at("access_token").get<std::string>(),
        c.refused ? "sbagliato" : signedIn.at("refresh_token").get<std::string>()));
    if (c.refused) service.expireAccessTokens();
    if (!c.fault.is_null()) service.addFault(c.fault);

    auto controller = session.start();
    ASSERT_EQ(Session::settled(*controller), c.status);
    // In these cases authenticated means opened offline. One flag therefore gives all the
    // expectations below: user, refresh token and record are either all present or all gone.
    bool offline = c.status == AuthStatus::authenticated;
    EXPECT_EQ(controller->state().offline, offline);
    EXPECT_EQ(controller->state().user, offline ? std::optional(user) : std::nullopt);
    EXPECT_FALSE(controller->restoreFailure().has_value());
    // Kept for the check that comes with the connection; a refused session is over.
    EXPECT_EQ(runTask(session.tokens.hasRefreshToken()), offline);
    EXPECT_EQ(runTask(session.lastUser.load()).has_value(), offline);
    service.clearFaults();
  }
}

TEST_F(AuthControllerTest, TheNextAnswerOfTheServiceChecksAnOfflineSessionAgain) {
  struct Case {
    const char* name;
    bool revokedMeanwhile;
    bool byNetworkMonitor;  // the desktop reports a network instead of a request answering
    AuthStatus status;
  };
  const Case cases[] = {
      {"session still valid", false, false, AuthStatus::authenticated},
      {"session refused", true, false, AuthStatus::unauthenticated},
      {"network back", false, true, AuthStatus::authenticated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(service.baseUrl());
    auto first = session.start();
    // Lets the first restore finish before the login, so the two do not overlap.
    Session::settled(*first);
    runTask(first->login(service.demoEmail(), service.demoPassword()));
    // The login has left tokens and a record behind. The first controller goes now, so that it
    // cannot react to the requests below in place of the second.
    first.reset();

    // Drops every check of the session, so the second start finds tokens and a record but no
    // answer and opens offline.
    service.addFault({{"path", "/me"}, {"drop", true}, {"times", 0}});
    auto controller = session.start();
    ASSERT_EQ(Session::settled(*controller), AuthStatus::authenticated);
    ASSERT_TRUE(controller->state().offline);
    // Failures while offline decide nothing.
    EXPECT_THROW(runTask(session.api.send(makeRequest("GET", "/me"))), ApiException);
    EXPECT_TRUE(controller->state().offline);

    service.clearFaults();
    if (c.byNetworkMonitor) {
      // Emitted by hand on GIO's default monitor, so the case depends on no real network change.
      // TRUE is the signal's argument for an available network, and the test sends no request of
      // its own here.
      g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed", TRUE);
    } else if (c.revokedMeanwhile) {
      // The access token is kept but expires on the service, and the refresh token is wrong. The
      // request to /feed therefore fails, yet the service did answer, and that is enough to have
      // the session checked again.
      runTask(session.tokens.save(runTask(session.tokens.accessToken()).value(), "sbagliato"));
      service.expireAccessTokens();
      EXPECT_THROW(runTask(session.api.send(makeRequest("GET", "/feed"))), ApiException);
    } else {
      runTask(session.api.send(makeRequest("GET", "/feed")));
    }
    // Offline ends in every case, either because the session was confirmed or because the user was
    // signed out, so the wait does not depend on the outcome.
    ASSERT_TRUE(iterateUntil([&] { return !controller->state().offline; }));
    EXPECT_EQ(controller->state().status, c.status);
    EXPECT_EQ(controller->state().user.has_value(), !c.revokedMeanwhile);
    EXPECT_EQ(runTask(session.lastUser.load()).has_value(), !c.revokedMeanwhile);
  }
}

TEST_F(AuthControllerTest, SignInSucceedsOrLeavesTheStateAsItWas) {
  Session session(service.baseUrl());
  auto controller = session.start();
  ASSERT_EQ(Session::settled(*controller), AuthStatus::unauthenticated);
  // Connected after the start has settled, so the count covers the failed sign-in and not the
  // change away from unknown.
  int changes = 0;
  controller->signalChanged().connect([&] { ++changes; });

  try {
    runTask(controller->login(service.demoEmail(), "password sbagliata"));
    FAIL() << "a wrong password must fail";
  } catch (const ApiException& error) {
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(error.message(), "Email o password non corretti.");
  }
  EXPECT_EQ(controller->state().status, AuthStatus::unauthenticated);
  EXPECT_EQ(changes, 0);

  runTask(controller->login(service.demoEmail(), service.demoPassword()));
  EXPECT_EQ(controller->state().status, AuthStatus::authenticated);
  EXPECT_EQ(controller->state().user->email, service.demoEmail());
  EXPECT_TRUE(runTask(session.tokens.hasRefreshToken()));

  runTask(controller->logout());
  EXPECT_EQ(controller->state().status, AuthStatus::unauthenticated);
  EXPECT_FALSE(runTask(session.tokens.hasRefreshToken()));
  // The service is told in the background.
  EXPECT_TRUE(iterateUntil([&] { return service.requestCount("POST", "/auth/logout") == 1; }));
}

TEST_F(AuthControllerTest, RegistrationSignsTheNewUserIn) {
  Session session(service.baseUrl());
  auto controller = session.start();
  Session::settled(*controller);
  runTask(controller->registerAccount("Nuova Lettrice", "lettrice@example.it",
                                      service.newInviteCode(), "una password lunga"));
  ASSERT_EQ(controller->state().status, AuthStatus::authenticated);
  EXPECT_EQ(controller->state().user->displayName, "Nuova Lettrice");
}

TEST_F(AuthControllerTest, SignOutWithoutAStoredSessionSendsNothing) {
  Session session(service.baseUrl());
  auto controller = session.start();
  Session::settled(*controller);
  runTask(controller->logout());
  EXPECT_EQ(controller->state().status, AuthStatus::unauthenticated);
  EXPECT_EQ(service.requestCount("POST", "/auth/logout"), 0);
}

TEST_F(AuthControllerTest, AResultArrivingAfterTheHolderWentIsDropped) {
  Session session(service.baseUrl());
  storeDemoTokens(session);
  // A late answer without the user. The repository, which outlives the holder, removes the
  // tokens once it is in: that shows the answer arrived and was handled.
  service.addFault({{"path", "/me"},
                    {"delay_ms", 300},
                    {"status", 200},
                    {"envelope", false},
                    {"body", "{}"},
                    {"content_type", "application/json"}});
  auto controller = session.start();
  // Destroyed before the loop has run again, while the answer is still at least 300 ms away.
  controller.reset();
  ASSERT_TRUE(iterateUntil([&] { return !runTask(session.tokens.hasRefreshToken()); }));
  // Runs whatever is ready, without blocking, until nothing is left. A reaction set off by the
  // answer thus gets its turn before the requests are counted.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // Nothing acted on the answer for the holder that is gone: no sign-out, no refresh, no
  // second look (a touch of the destroyed holder itself is what the sanitizer run catches).
  EXPECT_EQ(service.requestCount("GET", "/me"), 1);
  EXPECT_EQ(service.requestCount("POST", "/auth/refresh"), 0);
  EXPECT_EQ(service.requestCount("POST", "/auth/logout"), 0);
}

}  // namespace
}  // namespace orvane
