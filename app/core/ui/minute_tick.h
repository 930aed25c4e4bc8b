// One tick a minute per window for the texts that age with time ("5 min fa"): a single
// timer for every such text the window shows, running only while at least one is mapped
// and the window is not iconified, so an idle program that is not looked at never wakes.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <map>

namespace orvane {

class MinuteTick {
 public:
  static constexpr unsigned kSeconds = 60;

  // The tick of `window`, made on first use; it lives as long as the window.
  static MinuteTick& of(Gtk::Window& window);

  // `update` runs at every tick until removed; `key` names the subscriber.
  void add(const void* key, std::function<void()> update);
  void remove(const void* key);

  bool running() const { return timer_ != 0; }
  // Runs every subscriber once; the timer does this once a minute.
  void tick();

  explicit MinuteTick(GtkWindow* window);
  ~MinuteTick();
  MinuteTick(const MinuteTick&) = delete;
  MinuteTick& operator=(const MinuteTick&) = delete;

 private:
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean onTimer(gpointer self);
  void follow();

  std::map<const void*, std::function<void()>> subscribers_;
  bool iconified_ = false;
  guint timer_ = 0;
};

}  // namespace orvane
