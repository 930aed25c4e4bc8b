/*
 * Keeps the stack of locations and asks guardRedirect before a new one is published. A redirect,
 * from a navigation or from a change of authentication, replaces the whole stack, so back cannot
 * return to what was there before.
 */
#include "core/router/router.h"

#include "core/auth/auth_controller.h"
#include "core/router/route_table.h"
#include "core/service_container.h"

namespace orvane {

namespace {

std::string pathOf(const std::string& location) {
  return location.substr(0, location.find('?'));
}

}  // namespace

Router::Router(ServiceContainer& services) : Router(services.get<AuthController>()) {}

Router::Router(AuthController& auth) : auth_(auth) {
  // The first entry is set before the signal is connected, because onAuthChanged reads current(),
  // which needs a stack that is not empty.
  updateQuietly([this](std::vector<Entry>& stack) { stack = single(kInitialLocation); });
  auth_.signalChanged().connect(sigc::mem_fun(*this, &Router::onAuthChanged));
}

// The stack holding `location` alone, after the guard.
std::vector<Router::Entry> Router::single(const std::string& location) {
  auto redirect = guardRedirect(auth_.state().status, pathOf(location));
  return {Entry{nextId_++, redirect ? *redirect : location}};
}

// The entry gets a new id even for the location already shown, so RouterHost builds its screen
// afresh.
void Router::go(const std::string& location) {
  publish(single(location));
}

void Router::push(const std::string& location) {
  if (auto redirect = guardRedirect(auth_.state().status, pathOf(location))) {
    publish(single(*redirect));
    return;
  }
  update([&](std::vector<Entry>& stack) { stack.push_back(Entry{nextId_++, location}); });
}

void Router::back() {
  // The last entry is never popped, which keeps current() valid.
  if (!canGoBack()) return;
  update([](std::vector<Entry>& stack) { stack.pop_back(); });
}

void Router::onAuthChanged() {
  ++refreshCount_;
  if (auto redirect = guardRedirect(auth_.state().status, pathOf(current().location))) {
    publish(single(*redirect));
  }
}

}  // namespace orvane
