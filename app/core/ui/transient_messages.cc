/*
 * Passes a short text from TransientMessages::show() through a signal to the bar, so a sender
 * needs no reference to the widget. Each text reveals the bar and restarts a one-shot timer, and
 * the timer's expiry hides the bar again.
 */
#include "core/ui/transient_messages.h"

#include "core/ui/accessible.h"

namespace orvane {

TransientMessages::TransientMessages(ServiceContainer&) {}

void TransientMessages::show(std::string text) {
  if (text.empty()) return;
  show_.emit(text);
}

TransientMessageBar::TransientMessageBar(TransientMessages& messages,
                                         std::chrono::milliseconds duration)
    : duration_(duration) {
  set_name("transient_message");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  set_transition_duration(200);
  set_reveal_child(false);

  box_.get_style_context()->add_class("transient-message");
  label_.set_name("transient_message_text");
  label_.set_line_wrap(true);
  label_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label_.set_max_width_chars(60);
  label_.set_justify(Gtk::JUSTIFY_CENTER);
  box_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  add(box_);
  setAccessibleRole(box_, ATK_ROLE_NOTIFICATION);
  show_all_children();

  shown_ = messages.signalShow().connect(sigc::mem_fun(*this, &TransientMessageBar::present));
}

TransientMessageBar::~TransientMessageBar() {
  shown_.disconnect();
  timer_.disconnect();
}

void TransientMessageBar::present(const std::string& text) {
  label_.set_text(text);
  setAccessibleName(box_, text);
  set_reveal_child(true);
  // The previous text's timer has to go first, or it would cut this text short: with a duration of
  // 4000 ms, a text arriving 3000 ms after another would vanish after 1000 ms.
  timer_.disconnect();
  timer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &TransientMessageBar::expire),
                                          static_cast<unsigned>(duration_.count()));
}

bool TransientMessageBar::expire() {
  set_reveal_child(false);
  // False removes the timeout source, so it fires once per text.
  return false;
}

}  // namespace orvane
