// The parts the sign-in and registration forms are built from: a labelled text field
// with its message underneath, the email and password fields (the latter with its
// show/hide button), and the main button that turns into a progress ring while it works.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

#include "core/ui/progress_ring.h"
#include "core/ui/width_clamp.h"

namespace orvane {

// An entry with buttons laid over its end. Tab goes through them in reading order: the
// entry first, then its buttons (GTK's own order, by position, may put a button first).
class EntryOverlay : public Gtk::Overlay {
 protected:
  bool on_focus(Gtk::DirectionType direction) override;
};

// A label, the entry (named `key`, with a leading icon) and, after a failed check, the
// message under it (named `key` + "_error").
class FormField : public Gtk::Box {
 public:
  FormField(const std::string& key, const Glib::ustring& label, const char* iconName);

  Gtk::Entry& entry() { return entry_; }
  // The text as typed.
  std::string text() const { return entry_.get_text(); }
  // Shows `message` under the field, or removes the message; true when there is none.
  bool showCheck(const std::optional<std::string>& message);

 protected:
  EntryOverlay& overlay() { return overlay_; }

 private:
  Gtk::Label label_;
  EntryOverlay overlay_;
  Gtk::Entry entry_;
  Gtk::Label message_;
};

// The email field of both forms: label "Email", the mail icon, the email keyboard
// without spelling correction.
class EmailField : public FormField {
 public:
  explicit EmailField(const std::string& key);
};

// A password field whose trailing button (named `key` + "_toggle") shows or hides the
// text; the text starts hidden.
class PasswordField : public FormField {
 public:
  PasswordField(const std::string& key, const Glib::ustring& label);

  bool hidden() const { return hidden_; }
  Gtk::Button& toggle() { return toggle_; }

 private:
  void setHidden(bool hidden);

  Gtk::Button toggle_;
  bool hidden_ = true;
};

// The form's main button: its text, or a small progress ring while busy (then
// insensitive). The ring is named `key` + "_progress".
class SubmitButton : public Gtk::Button {
 public:
  SubmitButton(const std::string& key, const Glib::ustring& text);

  void setBusy(bool busy);

 private:
  Gtk::Stack content_;
  Gtk::Label text_;
  ProgressRing ring_;
};

}  // namespace orvane
