/*
 * Builds a small modal time picker and hands its result to a callback. Both spin buttons are set
 * up by setUpField(), and twoDigits() serves both what they display and the text chosenTime()
 * returns. Every response ends in onAnswer(), which takes the callback out of the dialog, hides it
 * and then reports a time or none.
 */
#include "features/settings/briefing_time_dialog.h"

#include <cstdio>
#include <utility>

#include "core/ui/accessible.h"

namespace orvane {

namespace {

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Allows 0 to `last` and wraps at both ends: with a last of 59, one step up from 59 gives 0.
void setUpField(Gtk::SpinButton& field, const char* key, const char* label, int last, int value) {
  field.set_name(key);
  // The steppers above and below the digits, as a clock's are: beside them they would
  // take the large digits' height.
  gtk_orientable_set_orientation(GTK_ORIENTABLE(field.gobj()), GTK_ORIENTATION_VERTICAL);
  field.set_range(0, last);
  field.set_increments(1, 5);
  field.set_digits(0);
  field.set_numeric(true);
  field.set_wrap(true);
  field.set_width_chars(2);
  field.set_value(value);
  field.set_activates_default(true);
  // Runs before the default handler, and returning true tells GTK that the text is already
  // written; otherwise it would replace "07" with its own "7".
  field.signal_output().connect(
      [&field] {
        field.set_text(twoDigits(field.get_value_as_int()));
        return true;
      },
      false);
  setAccessibleName(field, label);
}

}  // namespace

BriefingTimeDialog::BriefingTimeDialog(Gtk::Window* parent, int hour, int minute, Answer answer)
    : answer_(std::move(answer)), help_("Orario del briefing"), colon_(":") {
  set_name("settings_time_dialog");
  set_title("Orario del briefing");
  set_modal(true);
  set_resizable(false);
  if (parent != nullptr) set_transient_for(*parent);
  get_style_context()->add_class("settings-time-dialog");

  help_.set_halign(Gtk::ALIGN_START);
  help_.get_style_context()->add_class("settings-time-help");
  setUpField(hour_, "settings_time_hour", "Ore", 23, hour);
  setUpField(minute_, "settings_time_minute", "Minuti", 59, minute);
  relateLabel(help_, hour_);
  relateLabel(help_, minute_);
  colon_.get_style_context()->add_class("settings-time-colon");
  fields_.set_halign(Gtk::ALIGN_CENTER);
  fields_.set_spacing(12);
  fields_.pack_start(hour_, Gtk::PACK_SHRINK);
  fields_.pack_start(colon_, Gtk::PACK_SHRINK);
  fields_.pack_start(minute_, Gtk::PACK_SHRINK);

  Gtk::Box* area = get_content_area();
  area->set_spacing(16);
  area->property_margin() = 24;
  area->pack_start(help_, Gtk::PACK_SHRINK);
  area->pack_start(fields_, Gtk::PACK_SHRINK);

  add_button("Annulla", Gtk::RESPONSE_CANCEL)->set_name("settings_time_cancel");
  add_button("OK", Gtk::RESPONSE_OK)->set_name("settings_time_ok");
  set_default_response(Gtk::RESPONSE_OK);
  signal_response().connect([this](int response) { onAnswer(response); });
  show_all_children();
  // The hours take the keyboard once the dialog is on screen, so that Tab goes on from them.
  signal_map().connect([this] { hour_.grab_focus(); });
}

std::string BriefingTimeDialog::chosenTime() const {
  // Hour 7 and minute 5 give "07:05".
  return twoDigits(hour_.get_value_as_int()) + ":" + twoDigits(minute_.get_value_as_int());
}

void BriefingTimeDialog::onAnswer(int response) {
  // Hiding or answering can bring a further response; the callback is moved out below so that this
  // check ends it.
  if (!answer_) return;
  // A value typed and not yet taken counts as chosen.
  hour_.update();
  minute_.update();
  Answer answer = std::move(answer_);
  hide();
  // Any response but OK, closing the window included, answers with no time. The call comes last,
  // when the dialog is already hidden.
  answer(response == Gtk::RESPONSE_OK ? std::optional(chosenTime()) : std::nullopt);
}

}  // namespace orvane
