// The program's newspaper mark, drawn with cairo in the widget's CSS colour: sharp at
// any scale, and available before any icon theme has been read.
#pragma once

#include <gtkmm.h>

namespace orvane {

class NewspaperMark : public Gtk::DrawingArea {
 public:
  explicit NewspaperMark(int size);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

}  // namespace orvane
