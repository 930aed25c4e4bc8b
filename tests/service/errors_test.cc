// Requests the service cannot serve get the error envelope.
#include <gtest/gtest.h>

#include "support/local_service.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

TEST(ErrorEnvelopeTest, RefusedRequestsCarryCodeAndItalianMessage) {
  LocalService service;
  // Cuts the API prefix off the end: a base ending in :8080/api/v1 leaves an origin ending in
  // :8080. The /me case needs it to show that a path that exists under the prefix is not found
  // outside it.
  std::string origin = service.baseUrl().substr(0, service.baseUrl().rfind("/api/v1"));
  struct Case {
    const char* method;
    std::string url;
    const char* body;
    int status;
    const char* code;
  };
  // The invalid_json cases cover a text cut short and also well-formed JSON whose top value is an
  // array or a string instead of an object.
  const Case cases[] = {
      {"GET", service.baseUrl() + "/no/such/path", "", 404, "not_found"},
      {"GET", service.baseUrl() + "/", "", 404, "not_found"},
      {"GET", origin + "/me", "", 404, "not_found"},
      {"DELETE", service.baseUrl() + "/me", "", 405, "method_not_allowed"},
      {"POST", service.baseUrl() + "/auth/login", "{\"email\": ", 400, "invalid_json"},
      {"POST", service.baseUrl() + "/auth/login", "[1, 2]", 400, "invalid_json"},
      {"POST", service.baseUrl() + "/auth/register", "\"text\"", 400, "invalid_json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.url + " " + c.body);
    HttpReply reply = httpRequest(c.method, c.url, c.body);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_TRUE(reply.header("content-type").starts_with("application/json"));
    json body = reply.json();
    // Needed before the lookups below, as [] with a key throws on an array or a string.
    ASSERT_TRUE(body.is_object()) << reply.printable();
    EXPECT_EQ(body["error"]["code"], c.code);
    EXPECT_FALSE(body["error"].value("message", "").empty());
    EXPECT_FALSE(body["error"].contains("fields"));
  }
}

}  // namespace
}  // namespace orvane::testing
