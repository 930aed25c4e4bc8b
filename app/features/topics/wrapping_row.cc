#include "features/topics/wrapping_row.h"

#include <utility>

namespace orvane {

WrappingRow::WrappingRow(int spacing, int rowSpacing) {
  set_selection_mode(Gtk::SELECTION_NONE);
  set_column_spacing(spacing);
  set_row_spacing(rowSpacing);
  set_homogeneous(false);
  set_max_children_per_line(64);
  set_halign(Gtk::ALIGN_FILL);
  set_valign(Gtk::ALIGN_START);
  set_can_focus(false);
}

void WrappingRow::append(Gtk::Widget& widget) {
  auto holder = std::make_unique<Gtk::FlowBoxChild>();
  holder->set_can_focus(false);
  holder->add(widget);
  add(*holder);
  holder->show();
  holders_.push_back(std::move(holder));
}

void WrappingRow::clear() {
  for (auto& holder : holders_) {
    holder->remove();
    remove(*holder);
  }
  holders_.clear();
}

bool WrappingRow::on_focus(Gtk::DirectionType direction) {
  // The flow box's own focus handling moves between children with the arrows only and
  // lets Tab leave after the first; a container's walks through every child.
  auto* containerClass = GTK_WIDGET_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER));
  return containerClass->focus(GTK_WIDGET(gobj()), static_cast<GtkDirectionType>(direction));
}

}  // namespace orvane
