// The texts that age with time in a real window: one tick for all of them, running only
// while one is shown and the window is not iconified.
#include "core/ui/minute_tick.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>

#include "core/ui/relative_time_label.h"
#include "support/private_display.h"
#include "support/test_loop.h"
#include "support/test_session.h"

namespace orvane {
namespace {

using testing::iterateUntil;

void sendWindowState(Gtk::Window& window, GdkWindowState state) {
  GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
  event->window_state.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->window_state.changed_mask = GDK_WINDOW_STATE_ICONIFIED;
  event->window_state.new_window_state = state;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

TEST(MinuteTick, OneTickUpdatesTheShownTimesAndStopsWhenNoneIsLookedAt) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  int formatted = 0;
  auto counting = [&formatted](DateTime) { return std::to_string(++formatted); };
  Gtk::Window window;
  Gtk::Box box(Gtk::ORIENTATION_VERTICAL, 0);
  RelativeTimeLabel age;  // the default text
  RelativeTimeLabel first(counting);
  RelativeTimeLabel hidden(counting);
  const auto now =
      std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
  age.setMoment(now - std::chrono::minutes(5) - std::chrono::seconds(10));
  first.setMoment(now);
  hidden.setMoment(now);
  box.pack_start(age);
  box.pack_start(first);
  box.pack_start(hidden);
  window.add(box);
  EXPECT_EQ(age.get_text(), "5 min fa");

  MinuteTick& tick = MinuteTick::of(window);
  EXPECT_FALSE(tick.running());
  window.show_all();
  hidden.hide();
  ASSERT_TRUE(iterateUntil([&] { return first.get_mapped(); }));
  EXPECT_TRUE(tick.running());

  // A tick gives the shown labels their text again, not the hidden one.
  const std::string hiddenText = hidden.get_text();
  const int before = formatted;
  tick.tick();
  EXPECT_EQ(formatted, before + 1);
  EXPECT_EQ(first.get_text(), std::to_string(formatted));
  EXPECT_EQ(hidden.get_text(), hiddenText);

  // Iconified, nothing ticks; back on screen the texts catch up at once.
  sendWindowState(window, GDK_WINDOW_STATE_ICONIFIED);
  EXPECT_FALSE(tick.running());
  sendWindowState(window, GdkWindowState(0));
  EXPECT_TRUE(tick.running());
  EXPECT_EQ(formatted, before + 2);

  // Shown again, a label catches up too.
  hidden.show();
  ASSERT_TRUE(iterateUntil([&] { return hidden.get_mapped(); }));
  EXPECT_EQ(hidden.get_text(), std::to_string(formatted));

  window.hide();
  EXPECT_FALSE(tick.running());
}

}  // namespace
}  // namespace orvane
