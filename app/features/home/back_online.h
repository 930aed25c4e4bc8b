// Watches the authentication state for the home shell: when an offline start's session is
// confirmed by the service, the lists still showing their local copy under the offline
// banner load again, so the banner goes without any action of the user.
#pragma once

#include <sigc++/sigc++.h>

namespace orvane {

class AuthController;
class ServiceContainer;

class BackOnline {
 public:
  explicit BackOnline(ServiceContainer& services);
  ~BackOnline();
  BackOnline(const BackOnline&) = delete;
  BackOnline& operator=(const BackOnline&) = delete;

 private:
  void onAuthChanged();

  ServiceContainer& services_;
  AuthController& auth_;
  bool wasOffline_;
  sigc::connection changed_;
};

}  // namespace orvane
