// The signed-in caller's account and briefing settings, and the access-token check.
#include <gtest/gtest.h>

#include <chrono>

#include "support/local_service.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Checks over HTTP the caller's profile, changes to the briefing settings, and how requests with a
// missing, unknown or expired access token are refused. Each MeTest test gets its own LocalService
// through the fixture, and signIn() supplies the token that the calls carry. errorCode() takes the
// code out of an error reply and gives an empty string when the body has no error object, so a
// wrong reply fails a comparison instead of throwing.
std::string errorCode(const HttpReply& reply) {
  json body = reply.json();
  return body.is_object() && body["error"].is_object() ? body["error"].value("code", "") : "";
}

class MeTest : public ::testing::Test {
 protected:
  // Signs in anew on each call, so one test can hold an expired and a live token together.
  std::string signIn() { return service.signInDemo()["access_token"]; }

  LocalService service;
};

TEST_F(MeTest, GivesTheUserWithSettings) {
  HttpReply reply = service.call("GET", "/me", nullptr, signIn());

  ASSERT_EQ(reply.status, 200) << reply.printable();
  json user = reply.json()["user"];
  EXPECT_TRUE(user["id"].is_number_integer());
  EXPECT_EQ(user["email"], service.demoEmail());
  EXPECT_TRUE(user["display_name"].is_string());
  EXPECT_EQ(user["role"], "member");
  // The whole object is compared, so an extra or missing setting fails as well.
  EXPECT_EQ(
      user["settings"],
      json({{"briefing_enabled", true}, {"briefing_time", "07:00"}, {"timezone", "Europe/Rome"}}));
}

TEST_F(MeTest, RefusesRequestsWithoutAValidAccessToken) {
  std::string token = signIn();
  std::string expired = signIn();
  // The order matters: tokens issued before this call become expired, while the one signed in
  // after it stays valid.
  service.expireAccessTokens();
  std::string fresh = signIn();
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> headers;
    const char* code;
  };
  // The token used here has expired too, yet under the Basic scheme the answer is "unauthorized",
  // and with an "x" added it is "invalid_token": only an intact bearer token is reported as
  // expired.
  const Case cases[] = {
      {"no header", {}, "unauthorized"},
      {"other scheme", {{"Authorization", "Basic " + token}}, "unauthorized"},
      {"unknown token", {{"Authorization", "Bearer " + token + "x"}}, "invalid_token"},
      {"expired token", {{"Authorization", "Bearer " + expired}}, "token_expired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Uses the plain request function because the table supplies its own Authorization header, or
    // none.
    HttpReply reply = httpRequest("GET", service.baseUrl() + "/me", {}, c.headers);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(errorCode(reply), c.code) << reply.printable();
    EXPECT_FALSE(reply.json()["error"].value("message", "").empty());
  }
  // Shows that the refusals above come from the tokens and not from the endpoint.
  EXPECT_EQ(service.call("GET", "/me", nullptr, fresh).status, 200);
}

TEST(MeLifetimeTest, AccessTokensExpireAfterTheirLifetime) {
  LocalService service({.extraArguments = {"--access-token-ttl", "1"}});
  json session = service.signInDemo();
  EXPECT_EQ(session["expires_in"], 1);

  HttpReply reply;
  // Polls until the one-second lifetime has passed, for at most 20 seconds. The lambda writes to
  // the outer reply, so the check after it sees the last answer.
  EXPECT_TRUE(iterateUntil(
      [&] {
        reply = service.call("GET", "/me", nullptr, session["access_token"]);
        return reply.status == 401;
      },
      20s));
  EXPECT_EQ(errorCode(reply), "token_expired");

  // The refresh token outlives the access token.
  EXPECT_EQ(
      service.call("POST", "/auth/refresh", {{"refresh_token", session["refresh_token"]}}).status,
      200);
}

TEST_F(MeTest, SettingsChangeOnlyWhatIsSent) {
  std::string token = signIn();
  struct Step {
    json patch;
    json expected;
  };
  // Changes add up from step to step: the second sends only briefing_enabled, so "06:05" must
  // survive from the first. The empty patch at the end succeeds and changes nothing.
  const Step steps[] = {
      {{{"briefing_time", "06:05"}},
       {{"briefing_enabled", true}, {"briefing_time", "06:05"}, {"timezone", "Europe/Rome"}}},
      {{{"briefing_enabled", false}},
       {{"briefing_enabled", false}, {"briefing_time", "06:05"}, {"timezone", "Europe/Rome"}}},
      {{{"timezone", "America/New_York"}, {"briefing_time", "23:59"}},
       {{"briefing_enabled", false}, {"briefing_time", "23:59"}, {"timezone", "America/New_York"}}},
      {json::object(),
       {{"briefing_enabled", false}, {"briefing_time", "23:59"}, {"timezone", "America/New_York"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.patch.dump());
    HttpReply reply = service.call("PATCH", "/me/settings", step.patch, token);
    ASSERT_EQ(reply.status, 200) << reply.printable();
    EXPECT_EQ(reply.json()["settings"], step.expected);
    // A second request confirms that the change was kept and not just echoed in the PATCH reply.
    EXPECT_EQ(service.call("GET", "/me", nullptr, token).json()["user"]["settings"], step.expected);
  }
}

TEST_F(MeTest, InvalidSettingsAreRefusedPerField) {
  std::string token = signIn();
  const char* const badTime = "Inserisci un orario nel formato HH:MM";
  const char* const badZone = "Fuso orario non valido";
  struct Case {
    const char* key;
    // Held as JSON because some cases have the wrong type, such as the number 700 or the string
    // "true" where a boolean belongs.
    json value;
    const char* message;
  };
  const Case cases[] = {
      {"briefing_time", "7:00", badTime},
      {"briefing_time", "24:00", badTime},
      {"briefing_time", "12:60", badTime},
      {"briefing_time", "12:00 ", badTime},
      {"briefing_time", 700, badTime},
      {"briefing_enabled", "true", "Indica vero o falso"},
      {"timezone", "Mars/Olympus_Mons", badZone},
      {"timezone", "+01:00", badZone},
      {"timezone", "../../../etc/passwd", badZone},
      {"timezone", "", badZone},
      {"timezone", json::array({"Europe/Rome"}), badZone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" = ") + c.value.dump());
    // The inner pair becomes one member of an object, for example {"briefing_time": "7:00"}.
    HttpReply reply = service.call("PATCH", "/me/settings", {{c.key, c.value}}, token);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(errorCode(reply), "validation_error");
    // Exact equality means that only the field sent is blamed, with its own message.
    EXPECT_EQ(reply.json()["error"]["fields"], json({{c.key, c.message}})) << reply.printable();
  }
  // None of the refused times may have been stored, so the starting value is still there.
  EXPECT_EQ(service.call("GET", "/me", nullptr, token).json()["user"]["settings"]["briefing_time"],
            "07:00");
}

TEST_F(MeTest, SettingsNeedTheAccessToken) {
  // With no token argument the call gets the same code as a request without the header.
  HttpReply reply = service.call("PATCH", "/me/settings", {{"briefing_enabled", false}});

  EXPECT_EQ(reply.status, 401);
  EXPECT_EQ(errorCode(reply), "unauthorized");
}

}  // namespace
}  // namespace orvane::testing
