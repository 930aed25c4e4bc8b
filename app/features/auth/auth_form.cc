/*
 * Builds the widgets the auth screens are assembled from. FormField stacks a label, an entry
 * inside an EntryOverlay and a message that stays hidden until showCheck() is given a text.
 * EmailField and PasswordField configure that entry through the protected accessors, and the
 * password toggle is laid over the entry as an overlay child, which is why EntryOverlay orders the
 * Tab key itself. SubmitButton keeps its text and its ring in one stack and switches between them.
 */
#include "features/auth/auth_form.h"

#include <algorithm>
#include <vector>

#include "core/ui/accessible.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"

namespace orvane {

// --- EntryOverlay ------------------------------------------------------------------

bool EntryOverlay::on_focus(Gtk::DirectionType direction) {
  // Arrow keys and other moves keep GTK's own handling; the order below is for Tab and Shift+Tab.
  if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) {
    return Gtk::Overlay::on_focus(direction);
  }
  // The entry, then the overlays in the order they were added.
  std::vector<Gtk::Widget*> order = get_children();
  // Shift+Tab walks the same list from its end: entry, toggle becomes toggle, entry, so focus
  // coming in backwards lands on the button first.
  if (direction == Gtk::DIR_TAB_BACKWARD) std::reverse(order.begin(), order.end());
  auto next = std::find(order.begin(), order.end(), get_focus_child());
  // With no focus inside, get_focus_child() is null and is not found, so the walk starts at the
  // first child of the chosen direction.
  if (next == order.end()) next = order.begin();
  // The child holding the focus passes it on (or keeps it, inside itself).
  for (; next != order.end(); ++next) {
    if ((*next)->get_visible() && (*next)->child_focus(direction)) return true;
  }
  // False tells the enclosing container that nothing here took the focus, so Tab leaves the field
  // instead of being trapped in it.
  return false;
}

// --- FormField -----------------------------------------------------------------------

FormField::FormField(const std::string& key, const Glib::ustring& label, const char* iconName)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), label_(label) {
  label_.set_xalign(0);
  label_.get_style_context()->add_class("field-label");

  entry_.set_name(key);
  entry_.set_hexpand(true);
  entry_.set_icon_from_icon_name(iconName, Gtk::ENTRY_ICON_PRIMARY);
  hideEntryIcons(entry_);
  labelField(label_, entry_);
  overlay_.add(entry_);

  message_.set_name(key + "_error");
  message_.set_xalign(0);
  message_.set_line_wrap(true);
  message_.get_style_context()->add_class("caption");
  message_.get_style_context()->add_class("error-text");
  // Keeps a later show_all_children(), as in AuthScreen::showForm(), from revealing the empty
  // message; showCheck() shows it explicitly.
  message_.set_no_show_all(true);

  pack_start(label_, Gtk::PACK_SHRINK);
  pack_start(overlay_, Gtk::PACK_SHRINK);
  pack_start(message_, Gtk::PACK_SHRINK);
}

// The result doubles as the field's verdict, so a validate() can combine the returned values
// directly. Passing nullopt also clears what an earlier failed check left behind: both the message
// and the entry's "error" class.
bool FormField::showCheck(const std::optional<std::string>& message) {
  auto style = entry_.get_style_context();
  if (!message) {
    message_.hide();
    style->remove_class("error");
    return true;
  }
  message_.set_text(*message);
  message_.show();
  style->add_class("error");
  return false;
}

// --- EmailField --------------------------------------------------------------------

EmailField::EmailField(const std::string& key) : FormField(key, "Email", icons::kAtSign) {
  entry().set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
  entry().set_input_hints(Gtk::INPUT_HINT_NO_SPELLCHECK | Gtk::INPUT_HINT_NO_EMOJI);
}

// --- PasswordField -------------------------------------------------------------------

PasswordField::PasswordField(const std::string& key, const Glib::ustring& label)
    : FormField(key, label, icons::kLock) {
  // The purpose is a hint to input methods; the masking of the text comes from setHidden().
  entry().set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
  entry().get_style_context()->add_class("password-entry");

  toggle_.set_name(key + "_toggle");
  toggle_.set_relief(Gtk::RELIEF_NONE);
  // A click on the toggle leaves the focus in the entry, so the user can go on typing.
  toggle_.set_focus_on_click(false);
  toggle_.set_halign(Gtk::ALIGN_END);
  toggle_.set_valign(Gtk::ALIGN_CENTER);
  toggle_.set_always_show_image(true);
  auto style = toggle_.get_style_context();
  style->add_class("flat");
  style->add_class("image-button");
  style->add_class("password-toggle");
  toggle_.signal_clicked().connect([this] { setHidden(!hidden_); });
  overlay().add_overlay(toggle_);

  // Runs once the button is set up: a new entry shows its text, so the default of hidden_ alone
  // would not mask it, and the toggle would have no icon yet.
  setHidden(true);
}

// Updates the flag, the entry and the button together so they cannot disagree. The button shows
// what the next click does, not the present state: hidden text gives "Mostra password".
void PasswordField::setHidden(bool hidden) {
  hidden_ = hidden;
  entry().set_visibility(!hidden);
  setIconButton(toggle_, hidden ? icons::kVisibility : icons::kVisibilityOff,
                hidden ? "Mostra password" : "Nascondi password");
}

// --- SubmitButton --------------------------------------------------------------------

SubmitButton::SubmitButton(const std::string& key, const Glib::ustring& text)
    : text_(text), ring_(20) {
  set_name(key);
  get_style_context()->add_class("suggested-action");
  get_style_context()->add_class("form-submit");
  ring_.set_name(key + "_progress");
  content_.add(text_, "text");
  content_.add(ring_, "progress");
  // A stack switches to a child only if that child is visible, so the children are shown before
  // the first set_visible_child().
  content_.show_all();
  content_.set_visible_child(text_);
  add(content_);
}

void SubmitButton::setBusy(bool busy) {
  set_sensitive(!busy);
  if (busy) {
    content_.set_visible_child(ring_);
  } else {
    content_.set_visible_child(text_);
  }
}

}  // namespace orvane
