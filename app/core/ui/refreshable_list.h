// A vertically scrolling list that can always be pulled down to refresh, also when its
// content is shorter than the window: pulling past the top (touchpad or touch), F5 and
// Ctrl+R ("win.refresh", bound while the screen that holds the list is shown) run the
// refresh, with a progress ring above the list until it completes. It also brings the
// list back to its top.
//
// The binding follows the screen, not the list: the list hides and shows with the
// screen's state, and may show for a moment in a screen that is sliding out.
#pragma once

#include <gtkmm.h>

#include <functional>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/ui/progress_ring.h"
#include "core/ui/window_actions.h"

namespace orvane {

class RefreshableList : public Gtk::Box {
 public:
  // Its failures end as a diagnostic line; the caller shows what they mean.
  using Refresh = std::function<Task<void>()>;

  static constexpr gint64 kScrollToTopMicroseconds = 400000;

  // `key` names the scrolled list, `indicatorKey` the revealer of the ring; `screen` is
  // the widget whose showing binds "win.refresh".
  RefreshableList(Gtk::Widget& screen, const char* key, const char* indicatorKey, Refresh refresh);
  ~RefreshableList() override;

  void setContent(Gtk::Container& content);
  Glib::RefPtr<Gtk::Adjustment> scrollPosition() { return list_.get_vadjustment(); }
  bool refreshing() const { return refreshing_ > 0; }
  // Emitted when a refresh starts and when the last one running ends.
  sigc::signal<void()>& signalRefreshingChanged() { return refreshingChanged_; }
  // The user asked for a refresh; ignored while one runs.
  void refreshFromUser();
  // Back to the top: from far down (more than three visible heights) a jump to two
  // visible heights first, then a 400 ms cubic ease-out to 0.
  void scrollToTop();

 private:
  void bindRefresh(Gtk::Widget& screen);
  Task<void> _refresh(LifetimeToken alive);
  bool animateToTop(const Glib::RefPtr<Gdk::FrameClock>& clock);

  Refresh refresh_;
  Lifetime lifetime_;
  Gtk::Revealer indicator_;
  ProgressRing ring_{24};
  Gtk::ScrolledWindow list_;
  int refreshing_ = 0;
  sigc::signal<void()> refreshingChanged_;
  ActionBinding refreshAction_;
  sigc::connection screenMapped_;
  sigc::connection screenUnmapped_;
  guint scrollAnimation_ = 0;
  gint64 animationStart_ = 0;
  double animationFrom_ = 0;
};

}  // namespace orvane
