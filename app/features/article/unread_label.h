// Text in the article body that screen readers skip (the page hid it from them): a label
// set in the text, as high as its text above the baseline. A text view stands a child on
// the baseline by its bottom; so the label's text sits on the line's baseline, its
// descenders drawn below it.
#pragma once

#include <gtkmm/label.h>

#include <string>

namespace orvane {

class UnreadLabel : public Gtk::Label {
 public:
  explicit UnreadLabel(const std::string& text);

 protected:
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
};

}  // namespace orvane
