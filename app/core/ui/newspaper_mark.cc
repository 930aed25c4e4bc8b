/*
 * Draws the mark as cairo paths in a square centred in the widget, in the colour the style context
 * gives for its current state. The shapes use fixed grid coordinates, and one transform maps them
 * to the allocated size.
 */
#include "core/ui/newspaper_mark.h"

#include <cmath>

namespace orvane {

namespace {

void roundedRectangle(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width,
                      double height, double radius) {
  // The four arcs run clockwise from the top right corner and cairo joins them with straight
  // sides. The radius must not exceed half the shorter side.
  cr->begin_new_sub_path();
  cr->arc(x + width - radius, y + radius, radius, -M_PI / 2, 0);
  cr->arc(x + width - radius, y + height - radius, radius, 0, M_PI / 2);
  cr->arc(x + radius, y + height - radius, radius, M_PI / 2, M_PI);
  cr->arc(x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

NewspaperMark::NewspaperMark(int size) {
  set_size_request(size, size);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
}

bool NewspaperMark::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double size = std::min(get_allocated_width(), get_allocated_height());
  Gdk::RGBA color = get_style_context()->get_color(get_state_flags());
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  // Drawn on a 24-unit grid: the page, its headline, a picture and three lines of text.
  cr->translate((get_allocated_width() - size) / 2, (get_allocated_height() - size) / 2);
  // In a 48x60 allocation the square is 48, moved down by 6 and scaled by 2, so the 1.8 line comes
  // out 3.6 wide.
  cr->scale(size / 24, size / 24);
  cr->set_line_width(1.8);
  roundedRectangle(cr, 3, 4, 18, 16, 2.2);
  cr->stroke();
  cr->rectangle(6, 7, 12, 2.4);
  cr->fill();
  roundedRectangle(cr, 6, 11.2, 5, 5.6, 0.8);
  cr->fill();
  for (double y : {11.6, 14.0, 16.4}) {
    cr->rectangle(12.6, y - 0.6, 5.4, 1.2);
    cr->fill();
  }
  return true;
}

}  // namespace orvane
