/*
 * Keeps a table of callbacks per window and runs them from one GLib timer. Each change of the
 * subscribers or of the iconified state goes through follow, which alone starts and stops the
 * timer, so the timer id and the need for it stay in step. The object hangs on the window's
 * GObject data and is deleted with it.
 */
#include "core/ui/minute_tick.h"

#include <utility>
#include <vector>

#include "core/utils/unhandled_failures.h"

namespace orvane {

namespace {

constexpr const char* kTickKey = "orvane-minute-tick";

}  // namespace

// The stored pointer makes later calls return the same object; the destroy notify owns it, so
// callers must not delete it.
MinuteTick& MinuteTick::of(Gtk::Window& window) {
  GObject* object = G_OBJECT(window.gobj());
  if (auto* tick = static_cast<MinuteTick*>(g_object_get_data(object, kTickKey))) return *tick;
  auto* tick = new MinuteTick(window.gobj());
  g_object_set_data_full(object, kTickKey, tick,
                         [](gpointer data) { delete static_cast<MinuteTick*>(data); });
  return *tick;
}

MinuteTick::MinuteTick(GtkWindow* window) {
  g_signal_connect(window, "window-state-event", G_CALLBACK(guardedCallback<&onWindowState>), this);
}

MinuteTick::~MinuteTick() {
  if (timer_ != 0) g_source_remove(timer_);
}

void MinuteTick::add(const void* key, std::function<void()> update) {
  subscribers_[key] = std::move(update);
  follow();
}

void MinuteTick::remove(const void* key) {
  subscribers_.erase(key);
  follow();
}

void MinuteTick::tick() {
  // An update may remove its own or another subscriber.
  std::vector<const void*> keys;
  keys.reserve(subscribers_.size());
  for (const auto& [key, update] : subscribers_) keys.push_back(key);
  for (const void* key : keys) {
    if (auto found = subscribers_.find(key); found != subscribers_.end()) found->second();
  }
}

gboolean MinuteTick::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* tick = static_cast<MinuteTick*>(self);
  const bool iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  // The event also comes for other changes, such as maximizing, which must not cause an extra
  // tick.
  if (iconified == tick->iconified_) return FALSE;
  tick->iconified_ = iconified;
  // Back on screen, the texts catch up at once.
  if (!iconified) tick->tick();
  tick->follow();
  return FALSE;
}

gboolean MinuteTick::onTimer(gpointer self) {
  static_cast<MinuteTick*>(self)->tick();
  return G_SOURCE_CONTINUE;
}

void MinuteTick::follow() {
  const bool wanted = !subscribers_.empty() && !iconified_;
  // Does nothing if the timer is already as wanted: a second subscriber added 40 seconds in gets
  // its first tick 20 seconds later.
  if (wanted == running()) return;
  if (!wanted) {
    g_source_remove(timer_);
    timer_ = 0;
    return;
  }
  timer_ = g_timeout_add_seconds(kSeconds, guardedCallback<&onTimer>, this);
}

}  // namespace orvane
