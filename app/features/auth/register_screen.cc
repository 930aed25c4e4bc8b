/*
 * Supplies the registration form: a top bar above the scrolling card, a heading with a hint, and
 * four fields, which AuthScreen then validates and submits. Field checks come from the shared
 * validation functions, and send() turns the entries into one registerAccount() call.
 */
#include "features/auth/register_screen.h"

#include "core/auth/auth_controller.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "features/auth/auth_validation.h"
#include "text/unicode_text.h"

namespace orvane {

RegisterScreen::RegisterScreen(ServiceContainer& services)
    : AuthScreen(services, {.prefix = "register",
                            .submit = "Crea account",
                            .linkKey = "register_login_link",
                            .link = "Hai già un account? Accedi",
                            .linkTarget = "/login"}),
      topBarTitle_("Crea il tuo account"),
      header_(Gtk::ORIENTATION_VERTICAL, 8),
      heading_("Registrati con un invito"),
      hint_("Il codice invito ti viene fornito da chi gestisce Orvane."),
      invite_("register_invite", "Codice invito", icons::kTicket),
      displayName_("register_display_name", "Nome visualizzato", icons::kAccount),
      email_("register_email"),
      password_("register_password", "Password (almeno 10 caratteri)") {
  topBar_.get_style_context()->add_class("top-bar");
  topBarTitle_.get_style_context()->add_class("top-bar-title");
  markHeading(topBarTitle_);
  topBarTitle_.set_halign(Gtk::ALIGN_START);
  topBarTitle_.set_valign(Gtk::ALIGN_CENTER);
  topBarTitle_.set_margin_start(8);
  topBar_.pack_start(topBarTitle_, Gtk::PACK_SHRINK);
  // The base constructor has already packed the scroller, so the bar is appended after it and then
  // moved to position 0, above the card.
  pack_start(topBar_, Gtk::PACK_SHRINK);
  reorder_child(topBar_, 0);

  heading_.get_style_context()->add_class("title-text");
  markHeading(heading_);
  heading_.set_xalign(0);
  hint_.get_style_context()->add_class("secondary-text");
  hint_.set_xalign(0);
  hint_.set_line_wrap(true);
  header_.pack_start(heading_, Gtk::PACK_SHRINK);
  header_.pack_start(hint_, Gtk::PACK_SHRINK);
  form().pack_start(header_, Gtk::PACK_SHRINK);

  // The keyboard is asked for capitals; the text itself stays as typed.
  invite_.entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_CHARS | Gtk::INPUT_HINT_NO_SPELLCHECK);
  displayName_.entry().set_input_purpose(Gtk::INPUT_PURPOSE_NAME);
  displayName_.entry().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_WORDS);
  // This order is also the keyboard path: the invitation code gets the first focus, and Enter in
  // the password submits.
  addFields({&invite_, &displayName_, &email_, &password_});
  showForm();
}

// Each result is stored first, so one press of the button updates the messages of all four fields;
// a chain of && calls would stop at the first failure. The password uses the new-password rule,
// which adds a minimum length to the login screen's check for empty text.
bool RegisterScreen::validate() {
  bool invitePasses = invite_.showCheck(inviteCodeError(invite_.text()));
  bool namePasses = displayName_.showCheck(displayNameError(displayName_.text()));
  bool emailPasses = email_.showCheck(emailError(email_.text()));
  bool passwordPasses = password_.showCheck(newPasswordError(password_.text()));
  return invitePasses && namePasses && emailPasses && passwordPasses;
}

// Arguments go in the order name, email, invitation, password, which differs from the order on
// screen; as the values are all strings, the compiler would not notice a swap. The first three are
// trimmed as their checks trimmed them, while the password stays as typed.
Task<void> RegisterScreen::send() {
  return auth().registerAccount(trimWhiteSpace(displayName_.text()), trimWhiteSpace(email_.text()),
                                trimWhiteSpace(invite_.text()), password_.text());
}

}  // namespace orvane
