/*
 * Exercises how the API client keeps a session alive: a 401 on an ordinary path leads to a POST to
 * /auth/refresh, the new pair is stored, and the request is sent again. Most cases run against a
 * shared local service, whose faults shape the answers and whose request counts show what the
 * client really sent, while the tokens live in each test's own storage. The usual order is to sign
 * in, expire the access token or add a fault, send, and then compare the error, the counts and the
 * stored tokens. The rest covers a redirected refresh, the mapping of failures to ApiException,
 * and the choice of the base address.
 */
#include "core/api/api_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/api/api_exception.h"
#include "core/api/http_test_server.h"
#include "core/api/token_storage.h"
#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "support/local_service.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;

// The client against the local news service, one instance for the suite; faults and
// request counts are reset before every test.
class ApiClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<testing::LocalService>(); }
  static void TearDownTestSuite() { service_.reset(); }

  void SetUp() override {
    service().clearFaults();
    service().resetRequestCounts();
  }

  static testing::LocalService& service() { return *service_; }

  // Signs the demo account in on the service and keeps its tokens; they are of no
  // use to the client until expired (expireAccess) or replaced.
  void signIn() {
    // The service helper signs in, not the client under test, and the pair goes straight into the
    // storage that the client was built with.
    json session = service().signInDemo();
    testing::runTask(tokens.save(session.at("access_token").get<std::string>(),
                                 session.at("refresh_token").get<std::string>()));
  }
  void expireAccess() { service().expireAccessTokens(); }

  std::optional<std::string> storedAccess() { return testing::runTask(tokens.accessToken()); }
  std::optional<std::string> storedRefresh() { return testing::runTask(tokens.refreshToken()); }
  int refreshes() { return service().requestCount("POST", "/auth/refresh"); }
  int meCalls() { return service().requestCount("GET", "/me"); }

  // Runs the request to its end and returns the ApiException by value, so it outlives the handler.
  // Another exception type passes through and fails the test, and a request that succeeds throws
  // runtime_error, so a missing failure cannot go unnoticed.
  static ApiException failureOf(Task<HttpResponse> task) {
    try {
      testing::runTask(std::move(task));
    } catch (const ApiException& failure) {
      return failure;
    }
    throw std::runtime_error("the request did not fail");
  }

  // No keyring: the tokens live in memory.
  TokenStorage tokens{std::shared_ptr<engine::SecureStorage>()};
  // Has to stay below tokens: members are built in the order of their declaration and destroyed in
  // reverse, so the storage exists before the client gets it and outlives it. The service must
  // already run here, which holds because SetUpTestSuite comes before the first fixture is built.
  ApiClient client{ApiClient::serviceConfig(service().baseUrl()), tokens};

 private:
  // Null outside the span from SetUpTestSuite to TearDownTestSuite, so service() may be called
  // only within it.
  static std::unique_ptr<testing::LocalService> service_;
};

std::unique_ptr<testing::LocalService> ApiClientTest::service_;

TEST_F(ApiClientTest, A401RenewsTheTokensAndRepeatsTheRequestOnce) {
  signIn();
  // The counts add up over the rounds. Each round costs two GET /me, the one answered 401 and its
  // repeat, and one refresh: 2 and 1 after the first round, 4 and 2 after the second.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    auto accessBefore = storedAccess();
    auto refreshBefore = storedRefresh();
    expireAccess();
    auto response = testing::runTask(client.send(makeRequest("GET", "/me")));
    EXPECT_TRUE(response.data.is_object());
    EXPECT_EQ(meCalls(), 2 * round);
    // The second round renews with the refresh token that the first one stored.
    EXPECT_EQ(refreshes(), round);
    // Compared without printing: these are live tokens of the service.
    EXPECT_TRUE(storedAccess() != accessBefore);
    EXPECT_TRUE(storedRefresh() != refreshBefore);
  }
}

TEST_F(ApiClientTest, ConcurrentRequestsThatGet401ShareOneRefresh) {
  signIn();
  expireAccess();
  // The refresh stays under way until the other two 401s are in: all three were answered
  // before the service counted them, so what the loop has pending then holds them all.
  service().addFault({{"path", "/auth/refresh"}, {"hold", true}});
  std::vector<std::shared_ptr<testing::Outcome<HttpResponse>>> outcomes;
  for (int i = 0; i < 3; ++i)
    outcomes.push_back(testing::start(client.send(makeRequest("GET", "/me"))));
  ASSERT_TRUE(testing::iterateUntil([&] { return meCalls() == 3 && refreshes() == 1; }));
  // Handles what is ready without blocking, so the client takes in all three 401s while the
  // refresh is still held. If the refresh were released sooner, a 401 handled late could meet
  // tokens already renewed, and the sharing would not be put to the test.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  service().releaseHeld();
  ASSERT_TRUE(testing::iterateUntil([&] { return testing::allDone(outcomes); }));

  for (const auto& outcome : outcomes) EXPECT_FALSE(outcome->error);
  EXPECT_EQ(refreshes(), 1);
  // Three first attempts and three repeats, all served by the one renewed pair.
  EXPECT_EQ(meCalls(), 6);
}

TEST_F(ApiClientTest, A401OnTheRepeatedRequestIsPassedOnWithoutAnotherRefresh) {
  signIn();
  // Two uses of the fault cover the first attempt and the repeat, while /auth/refresh answers
  // normally. The refresh therefore succeeds, and the second 401 has to reach the caller instead
  // of starting another round.
  service().addFault({{"path", "/me"},
                      {"status", 401},
                      {"code", "token_expired"},
                      {"message", "Sessione scaduta."},
                      {"times", 2}});
  auto error = failureOf(client.send(makeRequest("GET", "/me")));
  EXPECT_EQ(error.statusCode(), 401);
  EXPECT_EQ(error.code(), "token_expired");
  EXPECT_EQ(meCalls(), 2);
  EXPECT_EQ(refreshes(), 1);
}

TEST_F(ApiClientTest, WithoutARefreshTokenA401ClearsTheTokensAndSendsNoRefresh) {
  struct Case {
    const char* name;
    bool storeEmptyRefreshToken;
  };
  const Case cases[] = {{"none stored", false}, {"empty", true}};
  // The counts are not reset between the cases, so the zero refreshes expected in the second case
  // hold for both together. In the first case nothing was ever saved, and the 401 comes from a
  // request without a valid session.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.storeEmptyRefreshToken) {
      signIn();
      // Keeps the access token of the sign-in and replaces just the refresh token by an empty one,
      // so an access token is there to be cleared as well.
      testing::runTask(tokens.save(storedAccess().value_or(""), ""));
      expireAccess();
    }
    auto error = failureOf(client.send(makeRequest("GET", "/me")));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(refreshes(), 0);
    EXPECT_FALSE(storedAccess().has_value());
    EXPECT_FALSE(storedRefresh().has_value());
  }
}

TEST_F(ApiClientTest, OnlyARefusedRefreshRemovesTheTokens) {
  struct Case {
    const char* name;
    json fault;
    bool cleared;
    // What the call fails with: the first 401 after a refusal, otherwise the refresh's
    // own failure.
    int status;
    const char* code;
  };
  // A refusal is a 401, a 403, or the code invalid_refresh_token under another status such as 400.
  // A 200 that does not bring a complete pair counts the same, since there is nothing to renew
  // with. A 5xx or a dropped connection says nothing about the token, so the pair must survive it.
  const Case cases[] = {
      {"refused", {{"status", 401}, {"code", "invalid_refresh_token"}}, true, 401, "token_expired"},
      {"forbidden", {{"status", 403}}, true, 401, "token_expired"},
      {"refused by its code",
       {{"status", 400}, {"code", "invalid_refresh_token"}},
       true,
       401,
       "token_expired"},
      {"answer without refresh_token",
       {{"status", 200},
        {"envelope", false},
        {"content_type", "application/json"},
        {"body", R"({"access_token":"nuovo"})"}},
       true,
       401,
       "token_expired"},
      {"answer that is not an object",
       {{"status", 200}, {"envelope", false}, {"content_type", "text/plain"}, {"body", "ok"}},
       true,
       401,
       "token_expired"},
      {"service failing", {{"status", 503}, {"code", "unavailable"}}, false, 503, "unavailable"},
      {"server error page",
       {{"status", 500}, {"envelope", false}, {"content_type", "text/html"}, {"body", "<p>"}},
       false,
       500,
       "network_error"},
      {"connection dropped", {{"drop", true}}, false, 0, "network_error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from zero, because the checks below expect exactly one refresh and one /me
    // per case.
    service().clearFaults();
    service().resetRequestCounts();
    signIn();
    expireAccess();
    auto refreshBefore = storedRefresh();
    json fault = c.fault;
    fault["path"] = "/auth/refresh";
    service().addFault(fault);
    // Gives the first 401 a known code, so the checks can tell it from the refresh's own failure:
    // token_expired against, for instance, unavailable with 503.
    service().addFault(
        {{"path", "/me"}, {"status", 401}, {"code", "token_expired"}, {"message", "Scaduta."}});

    auto error = failureOf(client.send(makeRequest("GET", "/me")));
    EXPECT_EQ(error.statusCode(), c.status);
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(refreshes(), 1);
    // The request is not repeated when the refresh brought no new tokens.
    EXPECT_EQ(meCalls(), 1);
    EXPECT_EQ(storedRefresh().has_value(), !c.cleared);
    EXPECT_EQ(storedAccess().has_value(), !c.cleared);
    if (c.cleared) continue;
    // Kept: once the service is back, the next call renews them and goes through.
    EXPECT_TRUE(storedRefresh() == refreshBefore);
    service().clearFaults();
    EXPECT_EQ(testing::runTask(client.send(makeRequest("GET", "/me"))).statusCode, 200);
  }
}

TEST(ApiClientOriginTest, ARefreshIsNeverTakenToAnotherOrigin) {
  using testing::HttpTestServer;
  // Two servers on the same host differ by their port, which is enough to make them two origins.
  HttpTestServer service;
  HttpTestServer other;
  const json pair = {{"access_token", "altrove"}, {"refresh_token", "altrove"}};
  // Would hand out a complete pair. If the redirect were followed, "altrove" would replace the
  // stored tokens and the last two checks would catch it.
  other.on("/auth/refresh", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 200, pair);
  });
  // Even a 303, which would turn the refresh into a GET without its body, does not take
  // it elsewhere; the tokens stay for the next try.
  service.on("/auth/refresh", [&](SoupServerMessage* message, const auto&) {
    HttpTestServer::redirect(message, 303, other.url("/auth/refresh"));
  });
  service.on("/me", [](SoupServerMessage* message, const auto&) {
    HttpTestServer::replyJson(message, 401, {{"error", {{"code", "token_expired"}}}});
  });
  TokenStorage tokens{std::shared_ptr<engine::SecureStorage>()};
  ApiClient client{ApiClient::serviceConfig(service.origin()), tokens};
  testing::runTask(tokens.save("scaduto", "valido"));

  EXPECT_THROW(testing::runTask(client.send(makeRequest("GET", "/me"))), ApiException);
  EXPECT_EQ(service.count("/auth/refresh"), 1);
  EXPECT_EQ(other.count("/auth/refresh"), 0);
  // A redirect is not a refusal of the token, so the pair saved above is still there unchanged.
  EXPECT_EQ(testing::runTask(tokens.accessToken()), std::optional<std::string>("scaduto"));
  EXPECT_EQ(testing::runTask(tokens.refreshToken()), std::optional<std::string>("valido"));
}

// On the login path a 401 means wrong credentials, not an expired token. The client must not spend
// a refresh on it, even though a usable refresh token is stored.
TEST_F(ApiClientTest, A401OnAPublicPathIsTheServicesOwnError) {
  signIn();
  auto refreshBefore = storedRefresh();
  json credentials = {{"email", service().demoEmail()}, {"password", "non-questa"}};
  auto error = failureOf(client.send(makeRequest("POST", "/auth/login", credentials)));
  EXPECT_EQ(error.statusCode(), 401);
  // The code network_error stands for answers without the service's error envelope. Another code
  // and a message that is not empty show that the service's own error was read.
  EXPECT_NE(error.code(), "network_error");
  EXPECT_FALSE(error.message().empty());
  EXPECT_EQ(refreshes(), 0);
  EXPECT_TRUE(storedRefresh() == refreshBefore);
}

TEST_F(ApiClientTest, FailedCallsBecomeApiExceptions) {
  struct Case {
    const char* name;
    json fault;
    int status;
    const char* code;
    const char* message;
    std::optional<ApiException::Fields> fields;
  };
  const Case cases[] = {
      {"envelope with fields",
       {{"status", 422},
        {"code", "invalid_source"},
        {"message", "Fonte non valida."},
        {"fields", {{"url", {"Indirizzo non raggiungibile.", "Formato non supportato."}}}}},
       422,
       "invalid_source",
       "Fonte non valida.",
       ApiException::Fields{{"url", {"Indirizzo non raggiungibile.", "Formato non supportato."}}}},
      {"html error page",
       {{"status", 502},
        {"envelope", false},
        {"content_type", "text/html"},
        {"body", "<html><body>Bad Gateway</body></html>"}},
       502,
       "network_error",
       "Il server ha risposto con lo stato 502.",
       std::nullopt},
      // Kept until cleared: libsoup sends a GET once more on a fresh connection when a
      // kept-alive one closes without an answer.
      {"connection dropped",
       {{"drop", true}, {"times", 0}},
       0,
       "network_error",
       "Impossibile contattare il server. Controlla la connessione.",
       std::nullopt},
  };
  signIn();
  // Nothing clears the faults inside this loop, so the one that stays until cleared has to be the
  // last case; placed earlier, it could still be in force for the cases after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json fault = c.fault;
    fault["path"] = "/me";
    service().addFault(fault);
    auto error = failureOf(client.send(makeRequest("GET", "/me")));
    EXPECT_EQ(error.statusCode(), c.status);
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.fields(), c.fields);
  }
}

TEST_F(ApiClientTest, TheContainersClientTakesTheOverriddenBaseAndTheContainersTokens) {
  json session = service().signInDemo();
  ::setenv("ORVANE_API_BASE_URL", service().baseUrl().c_str(), 1);
  // The variable is set while the container and its client are made and removed right after, so
  // later tests in this process do not see it.
  ServiceContainer services;
  auto& api = services.get<ApiClient>();
  ::unsetenv("ORVANE_API_BASE_URL");
  EXPECT_EQ(api.config().baseUrl, service().baseUrl());
  // Saved after the client was made, and through the container: the request below succeeds only if
  // the client reads this same storage at the time of sending.
  testing::runTask(
      services.get<TokenStorage>().save(session.at("access_token").get<std::string>(),
                                        session.at("refresh_token").get<std::string>()));
  EXPECT_EQ(testing::runTask(api.send(makeRequest("GET", "/me"))).statusCode, 200);
  // No refresh means that the saved access token itself was accepted, not one renewed after a 401.
  EXPECT_EQ(refreshes(), 0);
}

TEST(ApiClientBaseUrlTest, TheOverrideIsHttpsOrHttpOnALoopbackHostAndNeverFallsBack) {
  const std::string builtIn = "https://api.orvane.it/api/v1";
  struct Case {
    // Legal as a member name: override has a special meaning only after the declarator of a member
    // function.
    const char* override;
    std::optional<std::string> used;  // none: refused
  };
  const Case cases[] = {
      {nullptr, builtIn},
      {"", builtIn},
      {"https://staging.orvane.it/api/v1/", "https://staging.orvane.it/api/v1"},
      {"http://127.0.0.1:8080/api/v1", "http://127.0.0.1:8080/api/v1"},
      {"http://[::1]:8080/api/v1", "http://[::1]:8080/api/v1"},
      {"http://LocalHost:8080/api/v1", "http://LocalHost:8080/api/v1"},
      {"http://example.com/api/v1", std::nullopt},
      {"http://127.0.0.2/api/v1", std::nullopt},
      {"ftp://127.0.0.1/api/v1", std::nullopt},
      {"non un indirizzo", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.override ? c.override : "(unset)");
    if (c.used) {
      EXPECT_EQ(ApiClient::resolveBaseUrl(c.override, builtIn), *c.used);
    } else {
      // A refused override throws instead of quietly giving way to the built-in address, so a
      // mistyped setting cannot send requests to a server nobody meant.
      EXPECT_THROW(ApiClient::resolveBaseUrl(c.override, builtIn), std::invalid_argument);
    }
  }
}

}  // namespace
}  // namespace orvane
