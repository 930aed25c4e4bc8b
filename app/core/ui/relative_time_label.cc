/*
 * Keeps a label's text in step with the clock: setting a moment, being mapped and the window's
 * minute tick all lead to refresh(), which formats the stored moment again. The tick holds a
 * callback into the label, so unmapping and destruction both take it out.
 */
#include "core/ui/relative_time_label.h"

#include <utility>

#include "core/ui/minute_tick.h"
#include "core/utils/time_texts_it.h"

namespace orvane {

RelativeTimeLabel::RelativeTimeLabel(Format format) : format_(std::move(format)) {
  if (!format_) format_ = [](DateTime moment) { return relativeTimeIt(moment); };
}

RelativeTimeLabel::~RelativeTimeLabel() {
  if (tick_ != nullptr) tick_->remove(this);
}

void RelativeTimeLabel::setMoment(std::optional<DateTime> moment) {
  moment_ = moment;
  refresh();
}

void RelativeTimeLabel::refresh() {
  const std::string text = moment_ ? format_(*moment_) : "";
  // Leaves an unchanged text alone, which spares the label a new layout.
  if (get_text() != text) set_text(text);
}

void RelativeTimeLabel::on_map() {
  Gtk::Label::on_map();
  // Hidden for a while, the text may be behind.
  refresh();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    tick_ = &MinuteTick::of(*window);
    tick_->add(this, [this] { refresh(); });
  }
}

void RelativeTimeLabel::on_unmap() {
  if (tick_ != nullptr) tick_->remove(this);
  // Cleared so that the destructor does not remove the label a second time.
  tick_ = nullptr;
  Gtk::Label::on_unmap();
}

}  // namespace orvane
