/*
 * Measures and places a single child in a centred column of limited width. Height requests and the
 * final allocation both take the child's width from childWidthFor(), so the height asked for fits
 * the width the child is given. A missing or hidden child requests nothing and is not allocated.
 */
#include "core/ui/width_clamp.h"

#include <algorithm>

namespace orvane {

WidthClamp::WidthClamp(int maxWidth) : maxWidth_(maxWidth) {
  set_has_window(false);
}

void WidthClamp::setMaxWidth(int maxWidth) {
  if (maxWidth == maxWidth_) return;
  maxWidth_ = maxWidth;
  queue_resize();
}

int WidthClamp::childWidthFor(int available) const {
  int minimum = 0, natural = 0;
  if (const Gtk::Widget* child = get_child()) child->get_preferred_width(minimum, natural);
  // The child's minimum wins over both limits: with maxWidth_ 600 and a minimum of 200, 1000
  // available gives 600, 400 gives 400 and 150 gives 200.
  return std::max(minimum, std::min(available, maxWidth_));
}

Gtk::SizeRequestMode WidthClamp::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void WidthClamp::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  const Gtk::Widget* child = get_child();
  if (child == nullptr || !child->get_visible()) return;
  child->get_preferred_width(minimum, natural);
  // Asks for the full column even when the child's own natural width is smaller.
  natural = std::max(minimum, maxWidth_);
}

void WidthClamp::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = 0;
  const Gtk::Widget* child = get_child();
  if (child == nullptr || !child->get_visible()) return;
  child->get_preferred_height_for_width(childWidthFor(width), minimum, natural);
}

void WidthClamp::get_preferred_height_vfunc(int& minimum, int& natural) const {
  get_preferred_height_for_width_vfunc(maxWidth_, minimum, natural);
}

void WidthClamp::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void WidthClamp::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (child == nullptr || !child->get_visible()) return;
  // Capped again because childWidthFor() may return a minimum wider than the allocation, which
  // would make the centring offset negative. A 600 column in 1000 starts 200 in.
  int width = std::min(childWidthFor(allocation.get_width()), allocation.get_width());
  Gtk::Allocation inner(allocation.get_x() + (allocation.get_width() - width) / 2,
                        allocation.get_y(), width, allocation.get_height());
  child->size_allocate(inner);
}

}  // namespace orvane
