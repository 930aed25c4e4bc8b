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

namespace orvane {

class AuthController;
class ServiceContainer;

// Trackable: its connection to the authentication state ends with it.
class Router : public sigc::trackable {
 public:
  struct Entry {
    std::uint64_t id;  // distinct for every entry ever put on the stack
    std::string location;
  };

  static constexpr const char* kInitialLocation = "/splash";

  explicit Router(ServiceContainer& services);
  explicit Router(AuthController& auth);

  const std::vector<Entry>& stack() const { return stack_; }
  const Entry& current() const { return stack_.back(); }
  bool canGoBack() const { return stack_.size() > 1; }
  // How often the authentication state changed; each change re-evaluates the guard.
  int refreshCount() const { return refreshCount_; }

  void go(const std::string& location);
  void push(const std::string& location);
  void back();

  // Emitted after every change of the stack.
  sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  void onAuthChanged();
  std::vector<Entry> single(const std::string& location);
  void replaceStack(std::vector<Entry> stack);

  AuthController& auth_;
  std::vector<Entry> stack_;
  std::uint64_t nextId_ = 1;
  int refreshCount_ = 0;
  sigc::signal<void()> changed_;
};

}  // namespace orvane
