/*
 * Checks which replacement addresses for the program's services are accepted, first value by value
 * and then as read from the environment. The refusal functions return an optional that is empty
 * when the value is accepted, so the tests compare its absence with the expected permission. The
 * environment test changes variables of the whole process and has to remove them before it can
 * stop.
 */
#include "core/api/service_overrides.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane {
namespace {

TEST(ServiceOverridesTest, AddressesAndHostsAreHttpsOrHttpOnALoopbackHost) {
  struct Case {
    const char* value;
    bool urlAllowed;
    bool hostAllowed;
  };
  const Case cases[] = {
      {"https://staging.orvane.it/api/v1", true, true},
      {"http://127.0.0.1:8080/api/v1", true, true},
      {"http://[::1]:8080", true, true},
      {"http://LocalHost:8080", true, true},
      {"staging.orvane.it", false, true},
      {"127.0.0.1:8443", false, true},
      {"http://example.com/api/v1", false, false},
      {"http://127.0.0.2", false, false},
      {"ftp://127.0.0.1", false, false},
      {"https://", false, false},
      {"non un indirizzo", false, false},
      {"https://non un server", false, false},
      {"orvane.it/percorso", false, false},
      {"utente@orvane.it", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(!urlOverrideRefusal(c.value).has_value(), c.urlAllowed);
    EXPECT_EQ(!hostOverrideRefusal(c.value).has_value(), c.hostAllowed);
  }
}

TEST(ServiceOverridesTest, TheEnvironmentCheckNamesTheRefusedVariable) {
  struct Case {
    const char* apiBase;
    const char* updateHost;
    std::optional<std::string> refused;
  };
  // An empty variable counts as an unset one.
  const Case cases[] = {
      {nullptr, nullptr, std::nullopt},
      {"", "", std::nullopt},
      {"http://127.0.0.1:8080/api/v1", "127.0.0.1:8443", std::nullopt},
      {"http://example.com/api/v1", nullptr, kApiBaseUrlVariable},
      {nullptr, "http://example.com", kUpdateHostVariable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.apiBase ? c.apiBase : "-") + " " +
                 (c.updateHost ? c.updateHost : "-"));
    // Sets or removes both variables each time, so nothing is left from the previous case or from
    // the shell.
    for (auto [name, value] : {std::pair{kApiBaseUrlVariable, c.apiBase},
                               std::pair{kUpdateHostVariable, c.updateHost}}) {
      if (value) {
        g_setenv(name, value, TRUE);
      } else {
        g_unsetenv(name);
      }
    }
    auto line = refusedEnvironmentOverride();
    // Comes before the ASSERT, which leaves the test on failure and would pass the variables on to
    // later tests.
    g_unsetenv(kApiBaseUrlVariable);
    g_unsetenv(kUpdateHostVariable);
    ASSERT_EQ(line.has_value(), c.refused.has_value());
    if (!line) continue;
    EXPECT_NE(line->find(*c.refused + " rifiutato"), std::string::npos) << *line;
    // The line must not repeat the refused value.
    EXPECT_EQ(line->find("example.com"), std::string::npos) << *line;
  }
}

}  // namespace
}  // namespace orvane
