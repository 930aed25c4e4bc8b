// The question before a source is removed: "Rimuovere la fonte?", the source's name, and
// "Annulla" (the default, so Enter never removes) and the filled "Rimuovi". Escape or the
// window's close button close it without an answer. Modal to the window it belongs to;
// the buttons are named "source_remove_cancel" and "source_remove_confirm".
#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

namespace orvane {

class RemoveSourceDialog : public Gtk::Dialog {
 public:
  // true for "Rimuovi", false for "Annulla", none when closed any other way.
  using OnAnswer = std::function<void(std::optional<bool>)>;

  RemoveSourceDialog(Gtk::Window& parent, const std::string& displayTitle, OnAnswer onAnswer);

 private:
  OnAnswer onAnswer_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Label title_;
  Gtk::Label text_;
};

}  // namespace orvane
