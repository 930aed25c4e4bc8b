/*
 * Joins three ways of asking for a refresh, the overshoot at the top, the window action and a
 * direct call, in refreshFromUser(), which starts a coroutine around the caller's own task. A
 * counter of running refreshes drives both the ring's revealer and the change signal. The window
 * action is bound and dropped by the screen's map and unmap signals, so those connections and the
 * lifetime must end with the list. Scrolling to the top is a separate animation run by a tick
 * callback.
 */
#include "core/ui/refreshable_list.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/async/spawn.h"
#include "core/utils/diagnostics.h"

namespace orvane {

RefreshableList::RefreshableList(Gtk::Widget& screen, const char* key, const char* indicatorKey,
                                 Refresh refresh)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), refresh_(std::move(refresh)) {
  indicator_.set_name(indicatorKey);
  indicator_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
  ring_.set_halign(Gtk::ALIGN_CENTER);
  ring_.set_margin_top(8);
  ring_.set_margin_bottom(8);
  indicator_.add(ring_);

  list_.set_name(key);
  // Always scrollable, so that the top edge can be pulled past however short the content.
  list_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  list_.set_hexpand(true);
  list_.set_vexpand(true);
  list_.signal_edge_overshot().connect([this](Gtk::PositionType edge) {
    if (edge == Gtk::POS_TOP) refreshFromUser();
  });
  pack_start(indicator_, Gtk::PACK_SHRINK);
  pack_start(list_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  screenMapped_ = screen.signal_map().connect([this, &screen] { bindRefresh(screen); });
  screenUnmapped_ = screen.signal_unmap().connect([this] { refreshAction_ = ActionBinding(); });
}

// The screen may outlive the list, and its handlers capture `this`, so they are disconnected here.
// Ending the lifetime tells a refresh still awaited not to touch the list.
RefreshableList::~RefreshableList() {
  screenMapped_.disconnect();
  screenUnmapped_.disconnect();
  lifetime_.end();
}

void RefreshableList::bindRefresh(Gtk::Widget& screen) {
  auto* window = dynamic_cast<Gtk::Window*>(screen.get_toplevel());
  // A screen that is not inside a window has itself or another plain widget as toplevel; nothing
  // is bound then.
  if (window == nullptr) return;
  refreshAction_ = ActionBinding(*window, windowActions::kRefresh,
                                 [this](const Glib::VariantBase&) { refreshFromUser(); });
  refreshAction_.setEnabled(true);
}

void RefreshableList::setContent(Gtk::Container& content) {
  // Lets the scrolled window follow the keyboard focus as it moves among the content's children.
  content.set_focus_vadjustment(list_.get_vadjustment());
  list_.add(content);
}

void RefreshableList::refreshFromUser() {
  if (refreshing()) return;
  spawn(_refresh(lifetime_.token()));
}

Task<void> RefreshableList::_refresh(LifetimeToken alive) {
  if (++refreshing_ == 1) refreshingChanged_.emit();
  indicator_.set_reveal_child(true);
  std::string failure;
  Task<void> work = refresh_();
  try {
    co_await std::move(work);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (!failure.empty()) debugPrint(component::kOrvane, "refresh failed: " + failure);
  // The list may have been destroyed during the await, so no member may be used before this check;
  // the line above needs none.
  if (!alive) co_return;
  if (--refreshing_ == 0) {
    indicator_.set_reveal_child(false);
    refreshingChanged_.emit();
  }
}

void RefreshableList::scrollToTop() {
  auto position = list_.get_vadjustment();
  if (!list_.get_realized() || position->get_value() == 0) return;
  const double visible = position->get_page_size();
  // With 500 visible, a position of 4000 jumps to 1000 and glides from there, while 1500 glides
  // the whole way.
  if (position->get_value() > 3 * visible) position->set_value(2 * visible);
  animationFrom_ = position->get_value();
  animationStart_ = 0;
  // A call during a running animation reuses its callback; the zeroed start time makes it begin
  // again from the current position.
  if (scrollAnimation_ == 0)
    scrollAnimation_ =
        list_.add_tick_callback(sigc::mem_fun(*this, &RefreshableList::animateToTop));
}

bool RefreshableList::animateToTop(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  const gint64 now = clock->get_frame_time();
  if (animationStart_ == 0) animationStart_ = now;
  const double t =
      std::min(1.0, static_cast<double>(now - animationStart_) / kScrollToTopMicroseconds);
  const double eased = 1 - std::pow(1 - t, 3);  // cubic ease-out
  // Halfway through, eased is 0.875, so a start of 1000 has come down to 125. The last step sets 0
  // itself, free of rounding.
  list_.get_vadjustment()->set_value(t >= 1 ? 0 : animationFrom_ * (1 - eased));
  if (t < 1) return true;
  // Returning false removes the callback, so its id is cleared for the next scrollToTop().
  scrollAnimation_ = 0;
  return false;
}

}  // namespace orvane
