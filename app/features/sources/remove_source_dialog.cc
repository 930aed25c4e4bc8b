/*
 * Asks a yes-or-no question and reports through a single response handler: the two buttons, Escape
 * and the close button all arrive there as response numbers. The handler hides the dialog but does
 * not delete it, so its owner must.
 */
#include "features/sources/remove_source_dialog.h"

namespace orvane {

namespace {

// Both numbers are positive because GTK's own responses are negative; that keeps a closed window
// apart from a pressed button.
constexpr int kCancel = 1;
constexpr int kRemove = 2;

}  // namespace

RemoveSourceDialog::RemoveSourceDialog(Gtk::Window& parent, const std::string& displayTitle,
                                       OnAnswer onAnswer)
    : Gtk::Dialog("Rimuovere la fonte?", parent, true), onAnswer_(std::move(onAnswer)) {
  set_name("source_remove_dialog");
  set_resizable(false);
  set_default_size(360, -1);
  get_style_context()->add_class("confirm-dialog");

  title_.set_text("Rimuovere la fonte?");
  title_.set_xalign(0);
  title_.get_style_context()->add_class("title-text");
  text_.set_text("\"" + displayTitle + "\" verrà rimossa dal tuo account.");
  text_.set_name("source_remove_text");
  text_.set_xalign(0);
  text_.set_line_wrap(true);
  text_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  text_.set_max_width_chars(40);
  body_.property_margin() = 20;
  body_.pack_start(title_, Gtk::PACK_SHRINK);
  body_.pack_start(text_, Gtk::PACK_SHRINK);
  get_content_area()->pack_start(body_, Gtk::PACK_EXPAND_WIDGET);

  Gtk::Button* cancel = add_button("Annulla", kCancel);
  cancel->set_name("source_remove_cancel");
  Gtk::Button* remove = add_button("Rimuovi", kRemove);
  remove->set_name("source_remove_confirm");
  remove->get_style_context()->add_class("destructive-action");
  set_default_response(kCancel);
  cancel->grab_focus();

  signal_response().connect([this](int response) {
    std::optional<bool> answer;
    // Response 2 gives true and 1 false; Escape or closing sends GTK's negative delete-event
    // response, which leaves the answer empty.
    if (response == kCancel || response == kRemove) answer = response == kRemove;
    hide();
    if (onAnswer_) onAnswer_(answer);
  });
  show_all_children();
}

}  // namespace orvane
