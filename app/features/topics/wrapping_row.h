// A row of widgets that wraps onto further rows when the width runs out, left-aligned.
// The keyboard moves through it as through a plain box: Tab reaches every control of
// every child in order, and the row itself never takes the focus or a selection.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

namespace orvane {

class WrappingRow : public Gtk::FlowBox {
 public:
  WrappingRow(int spacing, int rowSpacing);

  // Adds `widget` at the end; the row does not own it.
  void append(Gtk::Widget& widget);
  // Takes out every child (the widgets stay with their owner).
  void clear();

 protected:
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  std::vector<std::unique_ptr<Gtk::FlowBoxChild>> holders_;
};

}  // namespace orvane
