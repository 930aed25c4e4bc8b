/*
 * Animates a drawing area from the frame clock: mapping installs a tick callback, a tick turns the
 * frame time into a phase and queues a redraw, and drawing derives the arc from that phase.
 * Unmapping removes the callback, so an unmapped ring asks for no redraws. Turning and breathing
 * share the one phase but have different periods.
 */
#include "core/ui/progress_ring.h"

#include <cmath>

namespace orvane {

namespace {

constexpr double kTurnSeconds = 1.4;    // one full turn of the ring
constexpr double kBreathSeconds = 1.1;  // the arc grows and shrinks once
constexpr double kShortestArc = 0.08;   // fractions of the circle
constexpr double kLongestArc = 0.75;

}  // namespace

ProgressRing::ProgressRing(int diameter) : diameter_(diameter) {
  set_size_request(diameter, diameter);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  get_style_context()->add_class("progress-ring");
}

ProgressRing::~ProgressRing() {
  if (tick_ != 0) remove_tick_callback(tick_);
}

void ProgressRing::on_map() {
  Gtk::DrawingArea::on_map();
  startTime_ = 0;
  tick_ = add_tick_callback(sigc::mem_fun(*this, &ProgressRing::onTick));
}

void ProgressRing::on_unmap() {
  if (tick_ != 0) remove_tick_callback(tick_);
  tick_ = 0;
  Gtk::DrawingArea::on_unmap();
}

bool ProgressRing::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  gint64 now = clock->get_frame_time();
  // 0 means not started: the first tick after mapping becomes the origin, so a ring shown again
  // starts from phase 0.
  if (startTime_ == 0) startTime_ = now;
  phase_ = static_cast<double>(now - startTime_) / G_USEC_PER_SEC;
  queue_draw();
  return true;
}

bool ProgressRing::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const double lineWidth = std::max(2.0, diameter_ / 10.0);
  // The stroke straddles the radius, so half of it is kept free on either side: 24 pixels with a
  // 2.4 stroke give 10.8.
  const double radius = (std::min(width, height) - lineWidth) / 2;
  if (radius <= 0) return true;

  // Runs 0, 1, 0 over 1.1 s without a jump: at 0.55 s the arc is at its longest, 0.75 of the
  // circle.
  double breath = (1 - std::cos(2 * M_PI * phase_ / kBreathSeconds)) / 2;
  double arc = kShortestArc + (kLongestArc - kShortestArc) * breath;
  double start = 2 * M_PI * (phase_ / kTurnSeconds) - M_PI / 2;

  Gdk::RGBA color = get_style_context()->get_color(get_state_flags());
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  cr->set_line_width(lineWidth);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->arc(width / 2, height / 2, radius, start, start + 2 * M_PI * arc);
  cr->stroke();
  return true;
}

}  // namespace orvane
