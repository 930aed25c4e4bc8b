// An indeterminate progress ring: an arc that turns and breathes, drawn with cairo in
// the widget's CSS colour (class "progress-ring"), so it is sharp at any scale and needs
// no icon theme.
#pragma once

#include <gtkmm.h>

namespace orvane {

class ProgressRing : public Gtk::DrawingArea {
 public:
  // `diameter` in logical pixels; the stroke scales with it.
  explicit ProgressRing(int diameter = 28);
  ~ProgressRing() override;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;
  void on_unmap() override;

 private:
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& clock);

  int diameter_;
  guint tick_ = 0;
  gint64 startTime_ = 0;
  double phase_ = 0;  // seconds since the animation began
};

}  // namespace orvane
