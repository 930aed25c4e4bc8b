// What the private session of scripts/with-test-session gives the tests, and whether it
// is there.
#pragma once

#include <gtest/gtest.h>

// Ends the test (from SetUp or its body) when `ready` does not hold, `what` naming what it
// needs ("a display"): inside the test session, which gives the tests all they need, as a
// failure; elsewhere as a skip.
#define ORVANE_REQUIRE(ready, what)                                           \
  switch (0)                                                                  \
  case 0:                                                                     \
  default:                                                                    \
    if (ready) {                                                              \
    } else if (::orvane::testing::inTestSession())                            \
      FAIL() << "needs " << (what) << ", which the test session should give"; \
    else                                                                      \
      GTEST_SKIP() << "needs " << (what)

namespace orvane::testing {

// Whether the tests run inside scripts/with-test-session, which promises an X display and a
// session bus with an unlocked keyring: there, a missing one is a failure, not a reason to
// skip (ORVANE_REQUIRE).
bool inTestSession();

// Whether a session bus is there to talk on.
bool haveSessionBus();

// Whether `name` has an owner on the session bus (false without a session bus).
bool sessionBusNameHasOwner(const char* name);

// Whether a Secret Service (gnome-keyring in the test session) answers on the session bus.
bool keyringRuns();

}  // namespace orvane::testing
