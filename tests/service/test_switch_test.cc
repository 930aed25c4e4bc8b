// The test fault switch: injected failures, request counts, and its absence without
// --test-faults.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <set>

#include "support/local_service.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Checks that faults registered with a local service replace its answers to matching requests and
// are then used up. Each test gets its own service and a token from a demo sign-in, and me() sends
// the request that several of them disturb. A fault has to be added before the request it is meant
// for, and faults for the same request are taken in the order they were added. Tests of delayed or
// held answers send me() from another thread and watch the request count to learn that it has
// arrived.
class TestSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { token = service.signInDemo()["access_token"]; }

  HttpReply me() { return service.call("GET", "/me", nullptr, token); }

  LocalService service;
  std::string token;
};

TEST_F(TestSwitchTest, EachFaultKindReplacesOneAnswer) {
  struct Case {
    const char* name;
    json fault;
    // 0 is what the client reports when the connection ends without an answer.
    int status;
    const char* contentType;
    const char* body;  // exact body, or the envelope's code when it starts with '#'
  };
  const Case cases[] = {
      {"status with envelope", {{"status", 503}}, 503, "application/json", "#test_fault"},
      {"own code and message",
       {{"status", 401}, {"code", "token_expired"}, {"message", "Sessione scaduta."}},
       401,
       "application/json",
       "#token_expired"},
      {"status without envelope", {{"status", 500}, {"envelope", false}}, 500, "", ""},
      {"HTML page",
       {{"status", 502},
        {"envelope", false},
        {"body", "<html><body>Bad gateway</body></html>"},
        {"content_type", "text/html"}},
       502,
       "text/html",
       "<html><body>Bad gateway</body></html>"},
      {"dropped connection", {{"drop", true}}, 0, "", ""},
      {"delay, then dropped", {{"drop", true}, {"delay_ms", 200}}, 0, "", ""},
      {"delay, then an error",
       {{"status", 429}, {"delay_ms", 200}},
       429,
       "application/json",
       "#test_fault"},
      {"delay only", {{"delay_ms", 200}}, 200, "application/json", "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the cases are const and the path and method shared by all rows are added
    // here.
    json fault = c.fault;
    fault["path"] = "/me";
    fault["method"] = "GET";
    service.addFault(fault);

    HttpReply reply = me();

    EXPECT_EQ(reply.status, c.status) << reply.printable();
    // An empty expected type is a prefix of anything, so rows with "" leave the header unchecked.
    EXPECT_TRUE(reply.header("content-type").starts_with(c.contentType))
        << reply.header("content-type");
    std::string expected = c.body;
    // The bare "#" has to be tested first, since it also starts with "#". It means that the real
    // answer of /me came through, only later; "#test_fault" is compared as the code "test_fault".
    if (expected == "#") {
      EXPECT_EQ(reply.json()["user"]["email"], service.demoEmail());
    } else if (expected.starts_with("#")) {
      EXPECT_EQ(reply.json()["error"]["code"], expected.substr(1));
      EXPECT_TRUE(reply.json()["error"]["message"].is_string());
    } else {
      EXPECT_EQ(reply.body, expected);
    }
    // The fault was for one request only.
    EXPECT_EQ(me().status, 200);
  }
}

TEST_F(TestSwitchTest, AFaultCarriesFieldsForValidationErrors) {
  // No method is given, so the fault applies to the PATCH below by its path alone.
  service.addFault({{"path", "/me/settings"},
                    {"status", 422},
                    {"code", "invalid_source"},
                    {"fields", {{"url", {"Indirizzo non raggiungibile"}}}}});

  HttpReply reply = service.call("PATCH", "/me/settings", json::object(), token);

  EXPECT_EQ(reply.status, 422);
  EXPECT_EQ(reply.json()["error"]["fields"], json({{"url", {"Indirizzo non raggiungibile"}}}));
}

TEST_F(TestSwitchTest, FaultsLastTheirTimesMatchTheirRequestAndCanBeCleared) {
  service.addFault({{"path", "/me"}, {"status", 503}, {"times", 2}});
  // With times 0 the fault does not run out: it answers every matching request until the faults
  // are cleared.
  service.addFault({{"path", "/auth/login"}, {"method", "POST"}, {"status", 500}, {"times", 0}});

  EXPECT_EQ(me().status, 503);
  // The path is matched whole, so /me/settings neither meets the fault on /me nor uses up one of
  // its two times. The next GET /me still gets 503, and the one after it 200.
  EXPECT_EQ(service.call("PATCH", "/me/settings", json::object(), token).status, 200);
  EXPECT_EQ(me().status, 503);
  EXPECT_EQ(me().status, 200);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(service.call("POST", "/auth/login", json::object()).status, 500);
  }

  service.clearFaults();
  // An empty login is refused by the service itself with 422, which tells its own answer from the
  // injected 500.
  EXPECT_EQ(service.call("POST", "/auth/login", json::object()).status, 422);
}

TEST_F(TestSwitchTest, ADelayedAnswerDoesNotHoldBackOthers) {
  // A minute is far longer than the test needs, so the answer cannot arrive by itself while the
  // checks run.
  service.addFault({{"path", "/me"}, {"delay_ms", 60000}});
  // The async policy forces a thread. A deferred call would not send the request until get(), and
  // the count below would never reach 1.
  auto delayed = std::async(std::launch::async, [this] { return me(); });
  // The request is counted on arrival, before its answer, so a count of 1 means the service is now
  // waiting on it.
  ASSERT_TRUE(iterateUntil([&] { return service.requestCount("GET", "/me") == 1; }, 10s));

  EXPECT_EQ(service.call("PATCH", "/me/settings", json::object(), token).status, 200);
  EXPECT_EQ(delayed.wait_for(0s), std::future_status::timeout);

  // Stopping the service ends the waiting request without an answer.
  EXPECT_EQ(service.stop(), 0);
  // Read only after stop(): before it, get() would block for the rest of the minute.
  EXPECT_EQ(delayed.get().status, 0);
}

TEST_F(TestSwitchTest, AHeldAnswerWaitsUntilReleasedWithoutHoldingBackOthers) {
  struct Case {
    const char* name;
    std::function<void()> release;
    int later;  // the answer to a request after the release
  };
  const Case cases[] = {
      {"released", [this] { service.releaseHeld(); }, 503},  // its fault holds no more
      {"faults cleared", [this] { service.clearFaults(); }, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves three GET /me requests counted, so without a reset the wait for
    // exactly 2 could not succeed in the second.
    service.resetRequestCounts();
    service.addFault({{"path", "/me"}, {"hold", true}, {"delay_ms", 1}});  // outlasts the delay
    // The two waiting requests take the first two faults; the third stays for the request sent
    // after the release.
    service.addFault({{"path", "/me"}, {"hold", true}, {"status", 429}});
    service.addFault({{"path", "/me"}, {"hold", true}, {"status", 503}});
    auto first = std::async(std::launch::async, [this] { return me(); });
    auto second = std::async(std::launch::async, [this] { return me(); });
    ASSERT_TRUE(iterateUntil([&] { return service.requestCount("GET", "/me") == 2; }));

    EXPECT_EQ(service.call("PATCH", "/me/settings", json::object(), token).status, 200);
    EXPECT_EQ(first.wait_for(0s), std::future_status::timeout);
    EXPECT_EQ(second.wait_for(0s), std::future_status::timeout);

    c.release();
    std::multiset<int> statuses{first.get().status, second.get().status};
    // Either thread may reach the service first, so the statuses are compared without order. The
    // fault without a status gives the normal 200, and a request already held keeps its own
    // fault's answer even when the faults are cleared.
    EXPECT_EQ(statuses, (std::multiset<int>{200, 429}));
    EXPECT_EQ(me().status, c.later);
  }
}

TEST_F(TestSwitchTest, InvalidFaultDescriptionsAreRefused) {
  struct Case {
    json description;
    const char* field;
    const char* message;
  };
  // A missing path gets the same message as one without its slash. The value 18446744073709551615
  // is the largest unsigned 64-bit integer and would turn into -1 in a signed one; it has to be
  // refused as out of range, not wrapped.
  const Case cases[] = {
      {json::object(), "path", "Percorso che inizia con /"},
      {{{"path", "me"}}, "path", "Percorso che inizia con /"},
      {{{"path", 3}}, "path", "Deve essere un testo"},
      {{{"path", "/me"}, {"status", 42}}, "status", "Numero intero tra 100 e 599"},
      {{{"path", "/me"}, {"status", 600}}, "status", "Numero intero tra 100 e 599"},
      {{{"path", "/me"}, {"status", "503"}}, "status", "Numero intero tra 100 e 599"},
      {{{"path", "/me"}, {"status", 18446744073709551615u}},
       "status",
       "Numero intero tra 100 e 599"},
      {{{"path", "/me"}, {"delay_ms", -1}}, "delay_ms", "Numero intero tra 0 e 120000"},
      {{{"path", "/me"}, {"times", 1.5}}, "times", "Numero intero tra 0 e 1000000"},
      {{{"path", "/me"}, {"drop", "yes"}}, "drop", "Deve essere vero o falso"},
      {{{"path", "/me"}, {"fields", json::array()}}, "fields", "Deve essere un oggetto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description.dump());
    HttpReply reply = service.call("POST", "/__test/faults", c.description);
    EXPECT_EQ(reply.status, 422);
    // Compares the whole object, so the field at fault must be the only one reported.
    EXPECT_EQ(reply.json()["error"]["fields"], json({{c.field, c.message}}));
  }
}

TEST_F(TestSwitchTest, TheClockTakesOnlyAnInstantWithItsZone) {
  // Missing, null, a plain number, a time without a zone and a word that is no date: all get the
  // same answer.
  for (const json& body : {json::object(), json{{"now", nullptr}}, json{{"now", 1767250800}},
                           json{{"now", "2026-01-01T07:00:00"}}, json{{"now", "domani"}}}) {
    SCOPED_TRACE(body.dump());
    HttpReply reply = service.call("PUT", "/__test/clock", body);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.json()["error"]["message"], "Indica l'istante con il fuso orario.");
    EXPECT_EQ(reply.json()["error"]["fields"], json({{"now", "Istante ISO 8601 con fuso orario"}}));
  }
  EXPECT_EQ(service.call("PUT", "/__test/clock", {{"now", "2026-01-01T07:00:00+01:00"}}).status,
            204);
  EXPECT_EQ(service.call("DELETE", "/__test/clock").status, 204);
}

TEST_F(TestSwitchTest, RequestsAreCountedByMethodAndPath) {
  // The sign-in in SetUp has already been counted; without this reset the logins below would be 2.
  service.resetRequestCounts();
  json session = service.signInDemo();
  service.call("POST", "/auth/refresh", {{"refresh_token", session["refresh_token"]}});
  me();
  me();
  service.addFault({{"path", "/me"}, {"drop", true}});
  me();

  EXPECT_EQ(service.requestCount("POST", "/auth/login"), 1);
  EXPECT_EQ(service.requestCount("POST", "/auth/refresh"), 1);
  // Two answered requests and the dropped one: a fault does not keep a request out of the count.
  EXPECT_EQ(service.requestCount("GET", "/me"), 3);
  EXPECT_EQ(service.requestCount("POST", "/__test/faults"), 0);

  service.resetRequestCounts();
  EXPECT_EQ(service.requestCount("GET", "/me"), 0);
}

// Starts its own service instead of using the fixture, whose service has the switch on.
TEST(TestSwitchAbsenceTest, WithoutTheFlagTheControlsDoNotExist) {
  LocalService service({.testFaults = false});
  struct Case {
    const char* method;
    const char* path;
  };
  const Case cases[] = {{"POST", "/__test/faults"},
                        {"DELETE", "/__test/faults"},
                        {"GET", "/__test/requests"},
                        {"POST", "/__test/expire-access-tokens"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The body is a valid fault description, so the 404 cannot be blamed on its contents.
    HttpReply reply = service.call(c.method, c.path, {{"path", "/me"}, {"status", 500}});
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.json()["error"]["code"], "not_found");
  }
  // The POST above asked for a 500 on /me; a 200 here shows that no such fault was kept.
  EXPECT_EQ(service.call("GET", "/me", nullptr, service.signInDemo()["access_token"]).status, 200);
}

}  // namespace
}  // namespace orvane::testing
