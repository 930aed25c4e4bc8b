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
  stack_ = single(kInitialLocation);
  auth_.signalChanged().connect(sigc::mem_fun(*this, &Router::onAuthChanged));
}

// The stack holding `location` alone, after the guard.
std::vector<Router::Entry> Router::single(const std::string& location) {
  auto redirect = guardRedirect(auth_.state().status, pathOf(location));
  return {Entry{nextId_++, redirect ? *redirect : location}};
}

void Router::go(const std::string& location) {
  replaceStack(single(location));
}

void Router::push(const std::string& location) {
  if (auto redirect = guardRedirect(auth_.state().status, pathOf(location))) {
    replaceStack(single(*redirect));
    return;
  }
  stack_.push_back(Entry{nextId_++, location});
  changed_.emit();
}

void Router::back() {
  if (!canGoBack()) return;
  stack_.pop_back();
  changed_.emit();
}

void Router::onAuthChanged() {
  ++refreshCount_;
  if (auto redirect = guardRedirect(auth_.state().status, pathOf(current().location))) {
    replaceStack(single(*redirect));
  }
}

void Router::replaceStack(std::vector<Entry> stack) {
  stack_ = std::move(stack);
  changed_.emit();
}

}  // namespace orvane
