// The registration screen ("/register"): an invitation code, the display name, email and
// a new password, under a top bar without a back arrow (the screen replaced the stack).
#pragma once

#include "features/auth/auth_screen.h"

namespace orvane {

class RegisterScreen : public AuthScreen {
 public:
  explicit RegisterScreen(ServiceContainer& services);

 protected:
  bool validate() override;
  Task<void> send() override;

 private:
  Gtk::Box topBar_;
  Gtk::Label topBarTitle_;
  Gtk::Box header_;
  Gtk::Label heading_;
  Gtk::Label hint_;
  FormField invite_;
  FormField displayName_;
  EmailField email_;
  PasswordField password_;
};

}  // namespace orvane
