/*
 * Supplies the login form's heading, its two fields and the call to the auth controller;
 * AuthScreen drives validation, sending and the display of failures. The constructor ends by
 * showing a stored restore failure, which needs the banner built by the base class.
 */
#include "features/auth/login_screen.h"

#include "core/auth/auth_controller.h"
#include "core/ui/accessible.h"
#include "features/auth/auth_validation.h"
#include "text/unicode_text.h"

namespace orvane {

LoginScreen::LoginScreen(ServiceContainer& services)
    : AuthScreen(services, {.prefix = "login",
                            .submit = "Accedi",
                            .linkKey = "login_register_link",
                            .link = "Non hai un account? Registrati con un invito",
                            .linkTarget = "/register"}),
      header_(Gtk::ORIENTATION_VERTICAL, 8),
      mark_(56),
      title_("Orvane"),
      subtitle_("Le tue notizie, ordinate."),
      email_("login_email"),
      password_("login_password", "Password") {
  mark_.get_style_context()->add_class("primary-icon");
  title_.get_style_context()->add_class("headline");
  markHeading(title_);
  title_.set_justify(Gtk::JUSTIFY_CENTER);
  subtitle_.get_style_context()->add_class("secondary-text");
  subtitle_.set_justify(Gtk::JUSTIFY_CENTER);
  subtitle_.set_line_wrap(true);
  header_.set_margin_bottom(8);
  header_.pack_start(mark_, Gtk::PACK_SHRINK);
  header_.pack_start(title_, Gtk::PACK_SHRINK);
  header_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  form().pack_start(header_, Gtk::PACK_SHRINK);
  addFields({&email_, &password_});
  showForm();
  // Signed out because the service could not be reached at start: the user sees why.
  if (auth().restoreFailure()) showError(auth().restoreFailure());
}

bool LoginScreen::validate() {
  // Both checks run before the results are combined. Chaining the calls with && would skip the
  // password after a bad email and leave its message out of date.
  bool emailPasses = email_.showCheck(emailError(email_.text()));
  bool passwordPasses = password_.showCheck(passwordError(password_.text()));
  return emailPasses && passwordPasses;
}

// The email is trimmed again because the check worked on its own copy; the password goes out
// exactly as typed, blanks included.
Task<void> LoginScreen::send() {
  return auth().login(trimWhiteSpace(email_.text()), password_.text());
}

}  // namespace orvane
