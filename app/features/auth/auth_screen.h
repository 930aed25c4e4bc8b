// What the sign-in and registration screens share: a scrollable card at most 420 pixels
// wide, centred, whose form ends in the error banner, the main button and the link to
// the other screen; the submit steps with their single-submit guard; Enter moving from
// field to field and submitting from the last; the first field focused when shown.
//
// Neither screen navigates after a success: the router's guard replaces it as soon as
// the authentication state changes.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/ui/banners.h"
#include "features/auth/auth_form.h"

namespace orvane {

class AuthController;
class Router;
class ServiceContainer;

inline constexpr int kAuthFormMaxWidth = 420;
inline constexpr const char* kUnexpectedFailureMessage = "Errore imprevisto. Riprova.";

class AuthScreen : public Gtk::Box {
 public:
  struct Texts {
    std::string prefix;      // of the keys: "login" gives "login_screen", "login_submit"
    Glib::ustring submit;    // the main button's text
    std::string linkKey;     // the link to the other screen
    Glib::ustring link;      // its text
    std::string linkTarget;  // its location
  };

 protected:
  AuthScreen(ServiceContainer& services, Texts texts);

  // The column above the banner, the main button and the link: a subclass adds its
  // heading there, then its fields with addFields(), then calls showForm().
  Gtk::Box& form() { return form_; }
  void addFields(const std::vector<FormField*>& fields);
  void showForm();

  AuthController& auth() { return auth_; }

  // Shows the message of every field that fails; true when all pass.
  virtual bool validate() = 0;
  // The call to the service with the field values as sent.
  virtual Task<void> send() = 0;

  void on_map() override;

  // The banner under the form: `message`, or hidden.
  void showError(const std::optional<std::string>& message);

 private:
  // The submit steps; does nothing while a submit runs.
  void submit();
  Task<void> awaitSubmit(Task<void> call, LifetimeToken alive);
  void setSubmitting(bool submitting);
  void followLink();

  AuthController& auth_;
  Router& router_;
  Texts texts_;
  std::vector<FormField*> fields_;
  Gtk::ScrolledWindow scroller_;
  WidthClamp clamp_;
  Gtk::Box card_;
  Gtk::Box form_;
  ErrorBanner banner_;
  SubmitButton submitButton_;
  Gtk::Button link_;
  bool submitting_ = false;
  bool focused_ = false;
  // Last: ends first, so a late result finds the screen gone.
  Lifetime lifetime_;
};

}  // namespace orvane
