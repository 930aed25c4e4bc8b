// A column at most a given width, centred in the space it is given: forms and lists
// that would be hard to read across a wide window.
#pragma once

#include <gtkmm.h>

namespace orvane {

// Lays its child out at most `maxWidth` pixels wide (or its minimum width, when that is
// larger), centred horizontally in the space it is given.
class WidthClamp : public Gtk::Bin {
 public:
  explicit WidthClamp(int maxWidth);

  void setMaxWidth(int maxWidth);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  int childWidthFor(int available) const;

  int maxWidth_;
};

}  // namespace orvane
