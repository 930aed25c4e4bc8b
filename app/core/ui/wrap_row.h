// A row of small controls (chips, buttons) that wraps onto further rows when the width
// runs out, each at its natural width. Unlike a flow box it adds no focusable cells of its
// own: Tab moves from one control to the next in the order they were added.
#pragma once

#include <gtkmm.h>

#include <vector>

namespace orvane {

class WrapRow : public Gtk::Container {
 public:
  WrapRow(int columnSpacing, int rowSpacing);
  ~WrapRow() override;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  GType child_type_vfunc() const override;

 private:
  // Lays the visible children out in rows within `width`; with `allocate` it also gives
  // each its place from (x, y). Returns the height used.
  int layout(int width, int x, int y, bool allocate) const;

  int columnSpacing_;
  int rowSpacing_;
  std::vector<Gtk::Widget*> children_;
};

}  // namespace orvane
