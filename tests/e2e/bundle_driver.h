// The real program driven from outside, as a user drives it: started from its bundle
// with the focus probe loaded (which widget has the focus, which named widgets are on
// screen), its window found with xdotool, keys typed into it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/local_service.h"

namespace orvane::testing {

// The first visible window titled "Orvane" of process `pid`, "" when none shows in time.
std::string orvaneWindow(pid_t pid);

// The stopped `service` serving again on its port with its data, once it listens; none
// when it does not start.
std::unique_ptr<ChildProcess> serveAgain(const LocalService& service,
                                         const std::filesystem::path& dir);

// Waits until the store of account `accountId` in the home folder `home` lists `count` saved
// articles; false when it never does.
bool storeHoldsSaved(const std::filesystem::path& home, std::int64_t accountId, std::size_t count);

// The bundle's environment for `service` with the home folder `home` (made here), where the
// program keeps its stores.
std::map<std::string, std::string> bundleEnvironment(const LocalService& service,
                                                     const std::filesystem::path& home);

// Saves the account's `count` newest feed articles on the service, as another device would;
// the keys of their rows in the saved list ("saved_" + id), newest first.
std::vector<std::string> saveNewestArticles(LocalService& service, const std::string& accessToken,
                                            std::size_t count);

// Removes every source the account follows (a new account starts with the demo's).
void removeSources(LocalService& service, const std::string& accessToken);

// Whether the test session's keyring holds a session of the program.
bool sessionStored();
// Forgets the session the program left in the test session's keyring.
void clearStoredSession();

class BundleDriver {
 public:
  // Starts the bundle in `dir` (its logs there) with the extra environment `environment`.
  BundleDriver(const std::filesystem::path& dir, std::map<std::string, std::string> environment);

  ChildProcess& process() { return *orvane_; }
  // The program's window, focused; "" when it did not show.
  const std::string& window() const { return window_; }

  // The name of the widget that has the keyboard focus now.
  std::string focused() const;
  // Whether a widget named `name` is on screen.
  bool shows(const std::string& name) const;
  // Presses keys in xdotool's notation ("Tab", "ctrl+s"), or types text.
  void key(const std::string& keys) const;
  void type(const std::string& text) const;
  // Presses Tab until the focused widget's name is `wanted`; that name, or "" when it
  // never is.
  std::string tabTo(const std::function<bool(const std::string&)>& wanted) const;

  // From the sign-in screen to the home shell, with the keyboard alone.
  bool signIn(const std::string& email, const std::string& password) const;

 private:
  std::filesystem::path focusLog_;
  std::filesystem::path mappedLog_;
  std::unique_ptr<ChildProcess> orvane_;
  std::string window_;
};

}  // namespace orvane::testing
