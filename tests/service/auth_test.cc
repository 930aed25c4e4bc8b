// Registration, sign-in, token refresh and sign-out against the real service.
#include <gtest/gtest.h>

#include <string>

#include "support/local_service.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Exercises the account endpoints over HTTP, from registration to sign-out. Each test gets a
// fixture object of its own, and so its own LocalService, from which it takes an invitation code
// or a demo session before calling the endpoint it checks. Registration tests start from one valid
// body and change a field, so that a refusal has a single cause. Refusals go through a shared
// check of the error envelope, and tokens returned by one call feed the next ones to show which
// sessions still work.
json registration(const std::string& code, const std::string& email) {
  // The password has exactly ten characters, the fewest accepted: "nove-car!", with nine, is
  // refused in the field checks below.
  return {{"invite_code", code},
          {"email", email},
          {"password", "dieci-car!"},
          {"display_name", "Giulia Rossi"}};
}

// Must return void, because ASSERT_TRUE leaves the function with a plain return. That return ends
// only this helper, so the calling test goes on after a failure here.
void expectEnvelope(const HttpReply& reply, int status, const std::string& code) {
  EXPECT_EQ(reply.status, status) << reply.printable();
  json body = reply.json();
  // Guards the lookups below: operator[] with a key throws on a JSON array or string, while on an
  // object a missing key gives null and a readable mismatch.
  ASSERT_TRUE(body.is_object()) << reply.printable();
  EXPECT_EQ(body["error"]["code"], code) << reply.printable();
  EXPECT_TRUE(body["error"]["message"].is_string());
  EXPECT_FALSE(body["error"]["message"].get<std::string>().empty());
}

class AuthTest : public ::testing::Test {
 protected:
  LocalService service;
};

TEST_F(AuthTest, RegisteringWithAnInvitationGivesTokensAndTheUser) {
  // 58 letters and one character outside the basic plane make the 60 allowed units.
  std::string longestName = std::string(58, 'a') + "\U0001F600";
  // Trimmed of the same white space as the program's forms trim, beyond ASCII too.
  json body = registration("\u3000 " + service.newInviteCode() + "\v", "\uFEFF Giulia@Example.IT ");
  body["display_name"] = "\u0085" + longestName + "\u00A0";

  HttpReply reply = service.call("POST", "/auth/register", body);

  ASSERT_EQ(reply.status, 201) << reply.printable();
  json session = reply.json();
  EXPECT_TRUE(session["access_token"].is_string());
  EXPECT_TRUE(session["refresh_token"].is_string());
  EXPECT_TRUE(session["access_token"] != session["refresh_token"]);
  EXPECT_TRUE(session["user"]["id"].is_number_integer());
  EXPECT_EQ(session["user"]["email"], "giulia@example.it");
  EXPECT_EQ(session["user"]["display_name"], longestName);
  EXPECT_EQ(session["user"]["role"], "member");
  // These are the settings of an account that has sent none. The whole object is compared, so a
  // setting added to the reply must be added here too.
  EXPECT_EQ(
      session["user"]["settings"],
      json({{"briefing_enabled", true}, {"briefing_time", "07:00"}, {"timezone", "Europe/Rome"}}));

  // The access token from registration works at once, without a separate sign-in, and /me must
  // describe the user exactly as the registration reply did.
  HttpReply me = service.call("GET", "/me", nullptr, session["access_token"]);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.json()["user"], session["user"]);
}

TEST_F(AuthTest, AnInvitationCodeServesOnce) {
  std::string code = service.newInviteCode();
  ASSERT_EQ(service.call("POST", "/auth/register", registration(code, "a@example.it")).status, 201);

  // The second address is a new one, so only the used code can cause the refusal.
  HttpReply again = service.call("POST", "/auth/register", registration(code, "b@example.it"));

  expectEnvelope(again, 422, "invalid_invite");
  EXPECT_TRUE(again.json()["error"]["fields"].contains("invite_code"));
}

TEST_F(AuthTest, AnEmailAlreadyRegisteredIsRefusedAndKeepsTheCode) {
  std::string code = service.newInviteCode();

  // The address differs from the demo account's in case and by a leading space, so it counts as
  // taken only if it is normalised before the comparison.
  HttpReply taken =
      service.call("POST", "/auth/register", registration(code, " DEMO@orvane.local"));

  expectEnvelope(taken, 409, "email_taken");
  EXPECT_TRUE(taken.json()["error"]["fields"].contains("email"));
  EXPECT_EQ(service.call("POST", "/auth/register", registration(code, "new@example.it")).status,
            201);
}

TEST_F(AuthTest, RegistrationFieldsAreCheckedOneByOne) {
  // One field of a valid body is replaced per row: `key` gets `value`, and the reply must blame
  // `field` with `message`. The value is json so that a row can also send null or a number.
  struct Case {
    const char* key;
    json value;
    const char* field;
    const char* message;
  };
  // The long name counts 59 letters plus two units for the character outside the basic plane, 61
  // in all, one over the limit of 60.
  const Case cases[] = {
      {"invite_code", "  ", "invite_code", "Inserisci il codice invito"},
      {"invite_code", nullptr, "invite_code", "Inserisci il codice invito"},
      {"display_name", " ", "display_name", "Inserisci il tuo nome"},
      {"display_name", std::string(59, 'a') + "\U0001F600", "display_name",
       "Il nome non può superare 60 caratteri"},
      {"email", "", "email", "Inserisci la tua email"},
      {"email", "giulia.example.it", "email", "Inserisci un indirizzo email valido"},
      {"email", "giulia@example", "email", "Inserisci un indirizzo email valido"},
      {"email", 42, "email", "Valore non valido"},
      {"password", "", "password", "Scegli una password"},
      {"password", "nove-car!", "password", "La password deve avere almeno 10 caratteri"},
  };
  // One code serves all the rows, which works only while each refusal leaves it unused; the
  // registration after the loop depends on that.
  std::string code = service.newInviteCode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    json body = registration(code, "giulia@example.it");
    body[c.key] = c.value;

    HttpReply reply = service.call("POST", "/auth/register", body);

    expectEnvelope(reply, 422, "validation_error");
    // The whole map is compared, so a complaint about a second field fails the row as well.
    EXPECT_EQ(reply.json()["error"]["fields"], json({{c.field, c.message}}));
    // The general message is the field's message with a full stop: "Scegli una password" becomes
    // "Scegli una password."
    EXPECT_EQ(reply.json()["error"]["message"], c.message + std::string("."));
  }
  // None of the refusals used the code up.
  EXPECT_EQ(service.call("POST", "/auth/register", registration(code, "g@example.it")).status, 201);
}

TEST_F(AuthTest, SignInChecksEmailAndPassword) {
  struct Case {
    std::string email;
    std::string password;
    int status;
  };
  // A wrong password and an unknown address expect the same status, code and message, so the reply
  // does not tell which of the two was wrong.
  const Case cases[] = {
      {service.demoEmail(), service.demoPassword(), 200},
      {" " + service.demoEmail() + " ", service.demoPassword(), 200},
      {service.demoEmail(), service.demoPassword() + "x", 401},
      {"nobody@orvane.local", service.demoPassword(), 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    HttpReply reply =
        service.call("POST", "/auth/login", {{"email", c.email}, {"password", c.password}});
    if (c.status == 200) {
      ASSERT_EQ(reply.status, 200) << reply.printable();
      EXPECT_EQ(reply.json()["user"]["email"], service.demoEmail());
      EXPECT_TRUE(reply.json()["access_token"].is_string());
      EXPECT_TRUE(reply.json()["refresh_token"].is_string());
    } else {
      expectEnvelope(reply, 401, "invalid_credentials");
      EXPECT_EQ(reply.json()["error"]["message"], "Email o password non corretti.");
    }
  }
}

TEST_F(AuthTest, SignInWithEmptyFieldsNamesThem) {
  // The password key is left out altogether while the email is blank; both must be reported in one
  // reply.
  HttpReply reply = service.call("POST", "/auth/login", {{"email", " "}});

  expectEnvelope(reply, 422, "validation_error");
  EXPECT_EQ(reply.json()["error"]["fields"],
            json({{"email", "Inserisci la tua email"}, {"password", "Inserisci la password"}}));
}

TEST_F(AuthTest, RefreshGivesANewPairAndRefusesTheUsedToken) {
  json first = service.signInDemo();

  HttpReply renewed =
      service.call("POST", "/auth/refresh", {{"refresh_token", first["refresh_token"]}});

  ASSERT_EQ(renewed.status, 200) << renewed.printable();
  json second = renewed.json();
  ASSERT_TRUE(second["access_token"].is_string());
  ASSERT_TRUE(second["refresh_token"].is_string());
  EXPECT_TRUE(second["refresh_token"] != first["refresh_token"]);
  EXPECT_TRUE(second["access_token"] != first["access_token"]);
  EXPECT_EQ(service.call("GET", "/me", nullptr, second["access_token"]).status, 200);

  // The used token is tried before the new one is spent, so the last call also shows that
  // presenting an old token does not end the renewed session.
  expectEnvelope(service.call("POST", "/auth/refresh", {{"refresh_token", first["refresh_token"]}}),
                 401, "invalid_refresh_token");
  EXPECT_EQ(
      service.call("POST", "/auth/refresh", {{"refresh_token", second["refresh_token"]}}).status,
      200);
}

TEST_F(AuthTest, RefreshRefusesUnknownAndMissingTokens) {
  expectEnvelope(service.call("POST", "/auth/refresh", {{"refresh_token", "not-a-token"}}), 401,
                 "invalid_refresh_token");
  // An absent token is a validation error naming the field, unlike an unknown token, which is a
  // 401.
  HttpReply missing = service.call("POST", "/auth/refresh", json::object());
  expectEnvelope(missing, 422, "validation_error");
  EXPECT_TRUE(missing.json()["error"]["fields"].contains("refresh_token"));
}

TEST_F(AuthTest, SignOutEndsTheSession) {
  json session = service.signInDemo();
  // Signed in before the sign-out, so that the last check can tell ending one session from ending
  // all those of the account.
  json other = service.signInDemo();

  HttpReply reply =
      service.call("POST", "/auth/logout", {{"refresh_token", session["refresh_token"]}},
                   session["access_token"]);

  EXPECT_EQ(reply.status, 204);
  // Both tokens of the session must stop working: the refresh token here and the access token just
  // below, even though it was issued moments ago.
  expectEnvelope(
      service.call("POST", "/auth/refresh", {{"refresh_token", session["refresh_token"]}}), 401,
      "invalid_refresh_token");
  expectEnvelope(service.call("GET", "/me", nullptr, session["access_token"]), 401,
                 "invalid_token");
  // Another session of the same account stays signed in.
  EXPECT_EQ(service.call("GET", "/me", nullptr, other["access_token"]).status, 200);
}

TEST_F(AuthTest, SignOutNeedsTheAccessToken) {
  json session = service.signInDemo();

  expectEnvelope(
      service.call("POST", "/auth/logout", {{"refresh_token", session["refresh_token"]}}), 401,
      "unauthorized");
  // The refused sign-out must have changed nothing, so the refresh token it carried can still be
  // exchanged.
  EXPECT_EQ(
      service.call("POST", "/auth/refresh", {{"refresh_token", session["refresh_token"]}}).status,
      200);
}

}  // namespace
}  // namespace orvane::testing
