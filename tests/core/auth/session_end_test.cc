// How a session ends, or survives, when the service fails: sign-out against a service
// that fails or stalls, and a start that cannot reach it.
#include <gtest/gtest.h>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/token_storage.h"
#include "core/auth/auth_controller.h"
#include "core/auth/auth_repository.h"
#include "core/auth/last_user_record.h"
#include "core/auth/widget_sync.h"
#include "core/service_container.h"
#include "support/local_service.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::iterateUntil;
using testing::runTask;

constexpr const char* kUnreachable = "Impossibile contattare il server. Controlla la connessione.";

// A client and holder as the program builds them, with the tokens in memory only and no
// last-user record: a restore without a connection signs out.
struct Session {
  explicit Session(const std::string& baseUrl)
      : api(ApiClient::serviceConfig(baseUrl), tokens), repository(api, tokens, noRecord) {}

  std::unique_ptr<AuthController> start() {
    auto controller = std::make_unique<AuthController>(repository, widgetSync);
    iterateUntil([&] { return controller->state().status != AuthStatus::unknown; });
    return controller;
  }

  TokenStorage tokens{nullptr};
  LastUserRecord noRecord{std::nullopt};
  ApiClient api;
  AuthRepository repository;
  ServiceContainer services;
  WidgetSync widgetSync{services};
};

class SessionEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { running = std::make_unique<testing::LocalService>(); }
  static void TearDownTestSuite() { running.reset(); }
  void SetUp() override {
    service.clearFaults();
    service.resetRequestCounts();
  }
  void TearDown() override { service.clearFaults(); }

  int logouts() { return service.requestCount("POST", "/auth/logout"); }
  int refreshes() { return service.requestCount("POST", "/auth/refresh"); }

  static inline std::unique_ptr<testing::LocalService> running;
  testing::LocalService& service = *running;
};

TEST_F(SessionEndTest, SignOutIsAtOnceWhateverTheServiceDoes) {
  struct Case {
    const char* name;
    json fault;  // null: none
  };
  const Case cases[] = {
      {"answered", nullptr},
      {"offline", {{"drop", true}, {"times", 0}}},
      {"failing", {{"status", 503}}},
      // Far longer than any test waits: only the background call waits for it.
      {"stalled", {{"delay_ms", 60000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.resetRequestCounts();
    Session session(service.baseUrl());
    auto controller = session.start();
    runTask(controller->login(service.demoEmail(), service.demoPassword()));
    if (!c.fault.is_null()) {
      json fault = c.fault;
      fault["path"] = "/auth/logout";
      service.addFault(fault);
    }
    runTask(controller->logout());
    EXPECT_EQ(controller->state().status, AuthStatus::unauthenticated);
    EXPECT_FALSE(runTask(session.tokens.accessToken()).has_value());
    EXPECT_FALSE(runTask(session.tokens.hasRefreshToken()));
    EXPECT_TRUE(iterateUntil([&] { return logouts() >= 1; }));
    service.clearFaults();
  }
}

TEST_F(SessionEndTest, SignOutWithAnExpiredAccessTokenStillEndsTheSessionOnTheService) {
  Session session(service.baseUrl());
  auto controller = session.start();
  runTask(controller->login(service.demoEmail(), service.demoPassword()));
  auto refresh = runTask(session.tokens.refreshToken()).value();
  service.expireAccessTokens();

  runTask(controller->logout());
  EXPECT_EQ(controller->state().status, AuthStatus::unauthenticated);
  EXPECT_FALSE(runTask(session.tokens.hasRefreshToken()));
  // Refused once, renewed privately, then signed out with the fresh pair.
  EXPECT_TRUE(iterateUntil([&] { return logouts() == 2; }));
  EXPECT_EQ(refreshes(), 1);
  // The stored session is over on the service: its refresh token renews nothing.
  json body = {{"refresh_token", refresh}};
  EXPECT_THROW(runTask(session.api.send(makeRequest("POST", "/auth/refresh", body))), ApiException);
  // Nothing was stored again by the background work.
  EXPECT_FALSE(runTask(session.tokens.hasRefreshToken()));
}

TEST_F(SessionEndTest, ARestoreThatCannotReachAVerdictKeepsTheTokensAndSaysWhy) {
  struct Case {
    const char* name;
    json fault;
    std::optional<std::string> failure;
  };
  const Case cases[] = {
      {"offline", {{"path", "/me"}, {"drop", true}, {"times", 0}}, kUnreachable},
      {"service failing",
       {{"path", "/me"}, {"status", 503}, {"message", "In manutenzione."}},
       "In manutenzione."},
      {"refresh failing",
       {{"path", "/auth/refresh"}, {"status", 500}, {"message", "Guasto."}},
       "Guasto."},
      // A user without its id is the service's fault, not the end of the session.
      {"unreadable user",
       {{"path", "/me"},
        {"status", 200},
        {"envelope", false},
        {"content_type", "application/json"},
        {"body", R"({"user":{"email":"a@b.it"}})"}},
       "Il server ha risposto con un contenuto inatteso."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(service.baseUrl());
    json signedIn = service.signInDemo();
    runTask(session.tokens.save(signedIn.at("access_token").get<std::string>(),
                                signedIn.at("refresh_token").get<std::string>()));
    service.expireAccessTokens();
    service.addFault(c.fault);
    auto controller = session.start();
    EXPECT_EQ(controller->state().status, AuthStatus::unauthenticated);
    EXPECT_EQ(controller->restoreFailure(), c.failure);
    EXPECT_TRUE(runTask(session.tokens.hasRefreshToken()));
    service.clearFaults();

    // The next start with the service back restores the session.
    auto next = session.start();
    EXPECT_EQ(next->state().status, AuthStatus::authenticated);
    EXPECT_FALSE(next->restoreFailure().has_value());
  }
}

}  // namespace
}  // namespace orvane
