// The choice of the briefing's time: a modal dialog with the help text "Orario del
// briefing" and two spin buttons, hours (00-23) and minutes (00-59), each shown with two
// digits. Tab moves between them, the arrows change the value, Enter confirms, Escape
// cancels. It answers once, through its callback, without a nested main loop.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

namespace orvane {

class BriefingTimeDialog : public Gtk::Dialog {
 public:
  // Gets the time chosen as "HH:MM", or none when the user cancelled.
  using Answer = std::function<void(std::optional<std::string>)>;

  BriefingTimeDialog(Gtk::Window* parent, int hour, int minute, Answer answer);

  // "HH:MM", two digits each.
  std::string chosenTime() const;

 private:
  void onAnswer(int response);

  Answer answer_;
  Gtk::Label help_;
  Gtk::Box fields_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::SpinButton hour_;
  Gtk::Label colon_;
  Gtk::SpinButton minute_;
};

}  // namespace orvane
