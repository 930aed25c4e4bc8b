// The sign-in screen ("/login"): email and password.
#pragma once

#include "core/ui/newspaper_mark.h"
#include "features/auth/auth_screen.h"

namespace orvane {

class LoginScreen : public AuthScreen {
 public:
  explicit LoginScreen(ServiceContainer& services);

 protected:
  bool validate() override;
  Task<void> send() override;

 private:
  Gtk::Box header_;
  NewspaperMark mark_;
  Gtk::Label title_;
  Gtk::Label subtitle_;
  EmailField email_;
  PasswordField password_;
};

}  // namespace orvane
