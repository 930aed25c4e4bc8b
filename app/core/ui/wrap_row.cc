/*
 * Arranges child widgets in rows whose number depends on the width, so the height is asked for a
 * given width. Measuring and placing share one routine, layout(), so the height reported for a
 * width is the height the placed rows take up. Hidden children take neither room nor spacing. The
 * children are kept as raw pointers in the order they were added, which is also the order of the
 * rows.
 */
#include "core/ui/wrap_row.h"

#include <algorithm>

namespace orvane {

WrapRow::WrapRow(int columnSpacing, int rowSpacing)
    : Glib::ObjectBase("OrvaneWrapRow"), columnSpacing_(columnSpacing), rowSpacing_(rowSpacing) {
  // Without a window of its own, the container places its children in the parent window's
  // coordinates, which is why on_size_allocate() passes the allocation's x and y on to layout().
  set_has_window(false);
  set_redraw_on_allocate(false);
}

WrapRow::~WrapRow() {
  // Unparented (and, when managed, destroyed) before the container goes.
  for (Gtk::Widget* child : children_) child->unparent();
}

Gtk::SizeRequestMode WrapRow::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void WrapRow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  bool first = true;
  for (Gtk::Widget* child : children_) {
    if (!child->get_visible()) continue;
    int childMinimum = 0, childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    // The minimum supposes one child per row, so the widest child decides; the natural width
    // supposes a single row. Two children of natural width 40 and 60 with spacing 8 ask for 108.
    minimum = std::max(minimum, childMinimum);
    natural += childNatural + (first ? 0 : columnSpacing_);
    first = false;
  }
}

void WrapRow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // With no width given, the answer is the height at the minimum width, where the rows wrap most.
  int width = 0, unused = 0;
  get_preferred_width_vfunc(width, unused);
  get_preferred_height_for_width_vfunc(width, minimum, natural);
}

void WrapRow::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = layout(width, 0, 0, false);
}

void WrapRow::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void WrapRow::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  layout(allocation.get_width(), allocation.get_x(), allocation.get_y(), true);
}

int WrapRow::layout(int width, int x, int y, bool allocate) const {
  int lineX = 0, lineY = 0, lineHeight = 0;
  for (Gtk::Widget* child : children_) {
    if (!child->get_visible()) continue;
    int childMinimum = 0, childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    // The natural width is cut to the row's, but not below the child's minimum. In a row of 100, a
    // child with natural 150 gets 100 if its minimum is 40, and 120 if its minimum is 120.
    const int childWidth = std::min(childNatural, std::max(width, childMinimum));
    // lineX already includes the spacing after the previous child: at width 100 and spacing 8, a
    // child of 60 leaves it at 68, so a child of 32 still fits and one of 33 wraps. The test for
    // lineX above 0 stops a child wider than the row from leaving an empty row above it.
    if (lineX > 0 && lineX + childWidth > width) {
      lineX = 0;
      lineY += lineHeight + rowSpacing_;
      lineHeight = 0;
    }
    int heightMinimum = 0, heightNatural = 0;
    child->get_preferred_height_for_width(childWidth, heightMinimum, heightNatural);
    if (allocate) {
      Gtk::Allocation place(x + lineX, y + lineY, childWidth, heightNatural);
      child->size_allocate(place);
    }
    lineX += childWidth + columnSpacing_;
    lineHeight = std::max(lineHeight, heightNatural);
  }
  // lineY moves on only at a wrap, so the last row's height is added here; without visible
  // children the result is 0.
  return lineY + lineHeight;
}

void WrapRow::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
}

void WrapRow::on_remove(Gtk::Widget* child) {
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  // Read before unparent(), which may release the last reference to the child.
  const bool wasVisible = child->get_visible();
  children_.erase(found);
  child->unparent();
  if (wasVisible && get_visible()) queue_resize();
}

void WrapRow::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // A copy: the callback may remove the child it is given.
  const std::vector<Gtk::Widget*> children = children_;
  for (Gtk::Widget* child : children) callback(child->gobj(), data);
}

GType WrapRow::child_type_vfunc() const {
  return Gtk::Widget::get_type();
}

}  // namespace orvane
