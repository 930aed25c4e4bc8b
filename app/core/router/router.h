// The path router: a stack of locations ("/article/12", "/topics/ai?label=AI") whose top
// is the screen shown. "go" replaces the stack, "push" adds to it, "back" pops it. Every
// navigation passes the guard, which is evaluated again on every change of the
// authentication state (the refresh count).
#pragma once

#include <sigc++/sigc++.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/models/auth_state.h"
#include "core/state/state_cell.h"

namespace orvane {

class AuthController;
class ServiceContainer;

struct RouterEntry {
  std::uint64_t id;  // distinct for every entry ever put on the stack
  std::string location;
};

// Trackable: its connection to the authentication state ends with it. The cell's signal
// is emitted after every change of the stack.
class Router : public StateCell<std::vector<RouterEntry>>, public sigc::trackable {
 public:
  using Entry = RouterEntry;

  static constexpr const char* kInitialLocation = "/splash";

  explicit Router(ServiceContainer& services);
  explicit Router(AuthController& auth);

  const std::vector<Entry>& stack() const { return value(); }
  const Entry& current() const { return stack().back(); }
  bool canGoBack() const { return stack().size() > 1; }
  // How often the authentication state changed; each change re-evaluates the guard.
  int refreshCount() const { return refreshCount_; }

  void go(const std::string& location);
  void push(const std::string& location);
  void back();

 private:
  void onAuthChanged();
  std::vector<Entry> single(const std::string& location);

  AuthController& auth_;
  std::uint64_t nextId_ = 1;
  int refreshCount_ = 0;
};

}  // namespace orvane
