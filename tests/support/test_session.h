// What the private session of scripts/with-test-session gives the tests, and whether it
// is there.
#pragma once

namespace orvane::testing {

// Whether the tests run inside scripts/with-test-session, which promises a session bus
// with an unlocked keyring: there, a missing keyring is a failure, not a reason to skip.
bool inTestSession();

// Whether a session bus is there to talk on.
bool haveSessionBus();

// Whether `name` has an owner on the session bus (false without a session bus).
bool sessionBusNameHasOwner(const char* name);

// Whether a Secret Service (gnome-keyring in the test session) answers on the session bus.
bool keyringRuns();

}  // namespace orvane::testing
