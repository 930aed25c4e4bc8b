/*
 * A label that requests height only down to the baseline of its last line. Both height requests
 * let GTK measure first, then cap the result with toBaseline().
 */
#include "features/article/unread_label.h"

#include <algorithm>

#include "core/ui/accessible.h"

namespace orvane {
namespace {

// The height from the label's top to the baseline of its last line.
int toBaseline(const Gtk::Label& label) {
  auto layout = const_cast<Gtk::Label&>(label).get_layout();
  Pango::LayoutIter line = layout->get_iter();
  // Steps to the last line; next_line() returns false there and leaves the iterator on it.
  while (line.next_line()) {
  }
  // Pango counts in 1/1024 of a pixel, so 14336 gives 14.
  return line.get_baseline() / PANGO_SCALE;
}

}  // namespace

UnreadLabel::UnreadLabel(const std::string& text) : Gtk::Label(text) {
  // Text kept at the top loses its height below the baseline, not on both sides.
  set_yalign(0);
  hideFromScreenReaders(*this);
}

void UnreadLabel::get_preferred_height_vfunc(int& minimum, int& natural) const {
  Gtk::Label::get_preferred_height_vfunc(minimum, natural);
  // With a natural height of 20 and a baseline at 15, both values become 15.
  minimum = natural = std::min(natural, toBaseline(*this));
}

void UnreadLabel::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                       int& natural) const {
  Gtk::Label::get_preferred_height_for_width_vfunc(width, minimum, natural);
  minimum = natural = std::min(natural, toBaseline(*this));
}

}  // namespace orvane
