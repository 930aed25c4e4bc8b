// The one set-up of a text that wraps: aligned to the start, wrapped between words (and
// inside a word too long for a line), with the line count, line height and font size a
// layout asks for; the rest of its style comes from the theme.
#pragma once

#include <gtkmm.h>

namespace orvane {

struct TextLayout {
  int lines = 0;          // above 0: at most that many lines, the last one cut with an ellipsis
  double lineHeight = 0;  // above 0: the line height, a multiple of the font size
  // Its width comes from its parent, not from the length of its text.
  bool widthFromParent = false;
};

// `label` in `styleClass` (none for null), laid out as `layout` says.
void wrapText(Gtk::Label& label, const char* styleClass, const TextLayout& layout = {});

// The label's line height (a multiple of its font size) and, when `pixels` is above 0,
// its font size in logical pixels.
void setLabelMetrics(Gtk::Label& label, double lineHeight, double pixels = 0);

}  // namespace orvane
