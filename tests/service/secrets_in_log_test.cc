// Nothing secret reaches the service's own output.
#include <gtest/gtest.h>

#include "support/local_service.h"

namespace orvane::testing {
namespace {

// Takes one account through registration, token renewal, an authenticated request and a login with
// a wrong password, then searches the service's output for each code, password and token involved.
// The output is read after the service has stopped with result 0.
TEST(ServiceLogTest, HoldsNoTokenPasswordOrInvitationCode) {
  LocalService service;
  std::string code = service.newInviteCode();
  nlohmann::json registered = service
                                  .call("POST", "/auth/register",
                                        {{"invite_code", code},
                                         {"email", "log@example.it"},
                                         {"password", "password-segreta"},
                                         {"display_name", "Log"}})
                                  .json();
  nlohmann::json renewed =
      service.call("POST", "/auth/refresh", {{"refresh_token", registered["refresh_token"]}})
          .json();
  service.call("GET", "/me", nullptr, renewed["access_token"]);
  service.call("POST", "/auth/login", {{"email", "log@example.it"}, {"password", "sbagliata"}});
  ASSERT_EQ(service.stop(), 0);

  std::string log = service.log();
  // Proves that the log was captured and covers these requests; an empty log would pass each of
  // the searches below.
  EXPECT_NE(log.find("POST /auth/register 201"), std::string::npos) << log;
  // The mistyped password is included because a failed login must not reveal what was entered.
  for (const std::string& secret :
       {code, std::string("password-segreta"), std::string("sbagliata"),
        registered["access_token"].get<std::string>(),
        registered["refresh_token"].get<std::string>(), renewed["access_token"].get<std::string>(),
        renewed["refresh_token"].get<std::string>()}) {
    EXPECT_EQ(log.find(secret), std::string::npos);
  }
}

}  // namespace
}  // namespace orvane::testing
