/*
 * Lays out the card shared by the auth screens and runs their submit cycle. A subclass constructor
 * fills form(), passes its fields to addFields() and then calls showForm(). A click or Enter
 * reaches submit(), which asks the subclass to validate(), starts its send() and hands that task
 * to awaitSubmit(), where a failure becomes the banner's text. submitting_ blocks a second submit
 * and the link meanwhile, and tokens from lifetime_ tell the coroutines whether the screen still
 * exists.
 */
#include "features/auth/auth_screen.h"

#include "core/api/api_exception.h"
#include "core/async/main_loop.h"
#include "core/async/spawn.h"
#include "core/async/task.h"
#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/service_container.h"

namespace orvane {

// texts has been moved from once texts_ is built, so later initializers read texts_. That relies
// on texts_ being declared before submitButton_ and link_.
AuthScreen::AuthScreen(ServiceContainer& services, Texts texts)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      auth_(services.get<AuthController>()),
      router_(services.get<Router>()),
      texts_(std::move(texts)),
      clamp_(kAuthFormMaxWidth),
      card_(Gtk::ORIENTATION_VERTICAL, 16),
      form_(Gtk::ORIENTATION_VERTICAL, 16),
      banner_(""),
      submitButton_(texts_.prefix + "_submit", texts_.submit),
      link_(texts_.link) {
  set_name(texts_.prefix + "_screen");

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_shadow_type(Gtk::SHADOW_NONE);
  scroller_.set_vexpand(true);
  clamp_.set_margin_top(24);
  clamp_.set_margin_bottom(24);
  clamp_.set_margin_start(16);
  clamp_.set_margin_end(16);
  card_.set_valign(Gtk::ALIGN_CENTER);
  card_.get_style_context()->add_class("card");
  card_.get_style_context()->add_class("form-card");

  // showForm() shows the children recursively; without this flag it would reveal the empty banner.
  banner_.set_no_show_all(true);
  banner_.hide();
  submitButton_.set_margin_top(4);
  submitButton_.signal_clicked().connect(sigc::mem_fun(*this, &AuthScreen::submit));
  link_.set_name(texts_.linkKey);
  link_.set_halign(Gtk::ALIGN_CENTER);
  link_.set_relief(Gtk::RELIEF_NONE);
  link_.get_style_context()->add_class("link");
  link_.get_style_context()->add_class("form-link");
  link_.signal_clicked().connect(sigc::mem_fun(*this, &AuthScreen::followLink));

  card_.pack_start(form_, Gtk::PACK_SHRINK);
  card_.pack_start(banner_, Gtk::PACK_SHRINK);
  card_.pack_start(submitButton_, Gtk::PACK_SHRINK);
  card_.pack_start(link_, Gtk::PACK_SHRINK);
  clamp_.add(card_);
  scroller_.add(clamp_);
  pack_start(scroller_);
}

// Order matters: it sets both the layout and the path of Enter. With {email, password}, Enter in
// the first entry focuses the second, and Enter in the second submits. Pass the whole list in one
// call, since the last entry of each call is wired to submit(). The pointers are kept without
// ownership, so the fields must live as long as the screen.
void AuthScreen::addFields(const std::vector<FormField*>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    form_.pack_start(*fields[i], Gtk::PACK_SHRINK);
    Gtk::Entry& entry = fields[i]->entry();
    if (i + 1 < fields.size()) {
      Gtk::Entry& next = fields[i + 1]->entry();
      entry.signal_activate().connect([&next] { next.grab_focus(); });
    } else {
      entry.signal_activate().connect(sigc::mem_fun(*this, &AuthScreen::submit));
    }
    fields_.push_back(fields[i]);
  }
}

void AuthScreen::showForm() {
  show_all_children();
}

void AuthScreen::on_map() {
  Gtk::Box::on_map();
  // Only the first time: a window restored from the taskbar keeps the field the user was in.
  if (focused_ || fields_.empty()) return;
  focused_ = true;
  fields_.front()->entry().grab_focus();
}

// The flag is needed besides the insensitive button, because Enter in the last field comes here
// directly. The old banner goes before validation, so it does not linger beside new field
// messages, and the busy state is set before send() is called.
void AuthScreen::submit() {
  if (submitting_) return;
  showError(std::nullopt);
  if (!validate()) return;
  setSubmitting(true);
  spawn(awaitSubmit(send(), lifetime_.token()));
}

// The task and the token are taken by value, so they live in the coroutine's frame even if the
// screen is destroyed during the wait. After the wait, members may be touched only once alive has
// been checked. On success failure stays empty, which hides the banner if the screen is still
// there.
Task<void> AuthScreen::awaitSubmit(Task<void> call, LifetimeToken alive) {
  std::optional<std::string> failure;
  try {
    co_await std::move(call);
  } catch (const ApiException& error) {
    failure = error.message();
  } catch (...) {
    failure = kUnexpectedFailureMessage;
  }
  // After a success the guard has normally replaced this screen already.
  if (!alive) co_return;
  showError(failure);
  setSubmitting(false);
}

void AuthScreen::setSubmitting(bool submitting) {
  submitting_ = submitting;
  submitButton_.setBusy(submitting);
  link_.set_sensitive(!submitting);
  if (submitting) return;
  // The button lost the focus when it became insensitive; the keyboard continues there.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // Applies only when the window has no focused widget, so focus the user has moved elsewhere
  // meanwhile is not taken away. The cast gives null while the screen is not inside a window.
  if (window != nullptr && window->get_focus() == nullptr) submitButton_.grab_focus();
}

void AuthScreen::showError(const std::optional<std::string>& message) {
  banner_.setMessage(message.value_or(""));
  banner_.set_visible(message.has_value());
}

namespace {

// A free function with its own copies: the target string must not refer to texts_, which may be
// gone when the coroutine resumes. If the screen ended in between, the navigation is dropped.
Task<void> goOnNextTurn(Router* router, LifetimeToken alive, std::string target) {
  co_await nextTurn();
  if (alive) router->go(target);
}

}  // namespace

void AuthScreen::followLink() {
  if (submitting_) return;
  // On the next turn: replacing the stack destroys this screen, which must not happen
  // inside its own button's handler.
  spawn(goOnNextTurn(&router_, lifetime_.token(), texts_.linkTarget));
}

}  // namespace orvane
