/*
 * Finds GTK widgets by name, feeds them input and pictures the result. Lookups walk the widget
 * tree depth first. Input takes one of three routes: a signal or activation on the widget itself,
 * a hand-made key event given straight to the window, or fake pointer events through the X server.
 * Once input has gone in, settle runs the main loop so that handlers and redraws can follow before
 * the test looks. Screenshots are taken on request, or by a listener once a test has failed.
 */
#include "support/widget_driver.h"

#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <glib/gunicode.h>

#include <algorithm>

namespace orvane::testing {

namespace {

// A stack keeps its pages other than the one it shows visible, but not child-visible.
bool offStackPage(Gtk::Widget& widget) {
  return dynamic_cast<Gtk::Stack*>(widget.get_parent()) != nullptr && !widget.get_child_visible();
}

void collect(Gtk::Widget& widget, const std::string& key, bool visibleOnly, bool firstOnly,
             std::vector<Gtk::Widget*>& found) {
  // Returning before the descent drops the whole subtree. Only `widget` and what lies below it are
  // tested, so a hidden ancestor of the search root goes unnoticed.
  if (visibleOnly && (!widget.get_visible() || offStackPage(widget))) return;
  // forall cannot be stopped early, so after the first match the remaining visits return here at
  // once.
  if (firstOnly && !found.empty()) return;
  if (widget.get_name() == key) found.push_back(&widget);
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    container->forall(
        [&](Gtk::Widget& child) { collect(child, key, visibleOnly, firstOnly, found); });
  }
}

void sendKey(Gtk::Window& window, guint keyval, GdkModifierType modifiers, GdkEventType type) {
  GdkEvent* event = gdk_event_new(type);
  GdkWindow* gdkWindow = window.get_window() ? window.get_window()->gobj() : nullptr;
  // gdk_event_free drops a reference to the window, so the event must hold one of its own.
  event->key.window = gdkWindow != nullptr ? GDK_WINDOW(g_object_ref(gdkWindow)) : nullptr;
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = modifiers;
  event->key.keyval = keyval;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  GdkDisplay* display = gdk_display_get_default();
  // GTK matches accelerators by hardware keycode and group as well as by keyval, so the event
  // carries those of the first key that yields `keyval`. If the layout has no such key they stay
  // unset. Shift is not derived either: a caller who wants it in the state passes it in
  // `modifiers`.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                        &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  GdkSeat* seat = gdk_display_get_default_seat(display);
  gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
  // Delivered synchronously, past the event queue: the handlers have run when this returns, and
  // the window need not hold the X focus.
  gtk_widget_event(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
}

class ScreenshotOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (!info.result()->Failed()) return;
    int index = 0;
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      // saveScreenshot writes nothing for a window without a GDK window, so printing its path
      // would mislead. The index keeps several windows of one test apart, as in
      // failed-Suite-Name-0 and failed-Suite-Name-1.
      if (!window->get_visible() || !window->get_window()) continue;
      std::string name = std::string("failed-") + info.test_suite_name() + "-" + info.name() + "-" +
                         std::to_string(index++);
      std::cout << "screenshot: " << saveScreenshot(*window, name).string() << "\n";
    }
  }
};

}  // namespace

Gtk::Widget* findByKey(Gtk::Widget& root, const std::string& key, bool visibleOnly) {
  std::vector<Gtk::Widget*> found;
  collect(root, key, visibleOnly, true, found);
  return found.empty() ? nullptr : found.front();
}

std::vector<Gtk::Widget*> findAllByKey(Gtk::Widget& root, const std::string& key) {
  std::vector<Gtk::Widget*> found;
  collect(root, key, false, false, found);
  return found;
}

void click(Gtk::Widget& widget) {
  if (auto* button = dynamic_cast<Gtk::Button*>(&widget)) {
    // Emitting the signal needs neither a pointer nor a drawn button. In the other branch the
    // result of activate is dropped, so a widget that cannot be activated is passed over silently.
    button->clicked();
  } else {
    widget.activate();
  }
  settle();
}

bool mouseClick(Gtk::Widget& widget) {
  // Where it is on screen is known once it is laid out.
  if (!iterateUntil([&] { return widget.get_is_drawable() && widget.get_allocated_width() > 1; }))
    return false;
  Gtk::Widget* top = widget.get_toplevel();
  auto window = top != nullptr ? top->get_window() : Glib::RefPtr<Gdk::Window>();
  int x = 0;
  int y = 0;
  // The middle is translated to the toplevel's coordinates, then below to the screen's: the middle
  // of a 200x40 widget at (10, 30) is (110, 50), and with the window at (300, 100) it is (410,
  // 150).
  if (!window || !widget.translate_coordinates(*top, widget.get_allocated_width() / 2,
                                               widget.get_allocated_height() / 2, x, y))
    return false;
  GdkDisplay* display = gdk_window_get_display(window->gobj());
  if (!GDK_IS_X11_DISPLAY(display)) return false;
  Display* server = GDK_DISPLAY_XDISPLAY(display);
  int rootX = 0;
  int rootY = 0;
  window->get_root_coords(x, y, rootX, rootY);
  // The motion must come first, because the server gives a button event to the window under the
  // pointer. CurrentTime is 0 and serves here as the delay, so nothing is held back.
  if (!XTestFakeMotionEvent(server, -1, rootX, rootY, CurrentTime) ||
      !XTestFakeButtonEvent(server, 1, True, CurrentTime) ||
      !XTestFakeButtonEvent(server, 1, False, CurrentTime))
    return false;
  // Xlib buffers requests; XSync sends them and waits until the server has handled them, so settle
  // can find the resulting events. True therefore means that the click was sent, not that `widget`
  // received it.
  XSync(server, False);
  settle();
  return true;
}

void pressKey(Gtk::Window& window, guint keyval, GdkModifierType modifiers) {
  sendKey(window, keyval, modifiers, GDK_KEY_PRESS);
  sendKey(window, keyval, modifiers, GDK_KEY_RELEASE);
  settle();
}

void typeText(Gtk::Window& window, Gtk::Widget& widget, const std::string& text) {
  widget.grab_focus();
  // Steps by UTF-8 character, not by byte, so "é" is one key although it takes two bytes. The text
  // must be valid UTF-8; an empty one only moves the focus.
  for (const char* c = text.c_str(); *c != '\0'; c = g_utf8_next_char(c)) {
    guint keyval = gdk_unicode_to_keyval(g_utf8_get_char(c));
    sendKey(window, keyval, GdkModifierType(0), GDK_KEY_PRESS);
    sendKey(window, keyval, GdkModifierType(0), GDK_KEY_RELEASE);
  }
  settle();
}

void settle() {
  // The bound matters: an animation or an idle source that keeps renewing itself would leave the
  // context pending for ever. Work may thus remain when this returns.
  for (int i = 0; i < 50 && g_main_context_pending(nullptr); ++i) {
    g_main_context_iteration(nullptr, FALSE);
  }
}

bool fitsOnMonitor(Gtk::Window& window) {
  Gdk::Rectangle area;
  // The window must be realized, since its GDK window picks the monitor. The area is the whole
  // monitor, including any space that panels take.
  window.get_display()->get_monitor_at_window(window.get_window())->get_geometry(area);
  int minimumWidth = 0, naturalWidth = 0, minimumHeight = 0, naturalHeight = 0;
  window.get_preferred_width(minimumWidth, naturalWidth);
  // Wrapped content grows taller as it gets narrower, so the height is asked for at the width the
  // window would really have. An 800 wide window whose content needs 1100 is measured at 1100, and
  // fails on a 1024 wide monitor.
  window.get_preferred_height_for_width(std::max(minimumWidth, window.get_allocated_width()),
                                        minimumHeight, naturalHeight);
  return std::max(minimumWidth, window.get_allocated_width()) <= area.get_width() &&
         std::max(minimumHeight, window.get_allocated_height()) <= area.get_height();
}

void waitForStillPicture(Gtk::Window& window) {
  // The theme's colour transitions take 200 ms.
  constexpr gint64 kStill = 300000;
  gint64 first = 0, latest = 0;
  guint tick = window.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    latest = clock->get_frame_time();
    if (first == 0) first = latest;
    return true;
  });
  iterateUntil([&] { return latest - first >= kStill; });
  // The callback refers to locals of this function, so it must be gone before they are.
  window.remove_tick_callback(tick);
}

std::filesystem::path saveScreenshot(Gtk::Window& window, const std::string& name) {
  settle();
  std::filesystem::path folder = std::filesystem::path(ORVANE_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / (name + ".png");
  auto gdkWindow = window.get_window();
  // The path is returned even when no picture could be taken, so it does not prove that the file
  // exists.
  if (!gdkWindow) return file;
  auto pixbuf =
      Gdk::Pixbuf::create(gdkWindow, 0, 0, gdkWindow->get_width(), gdkWindow->get_height());
  if (pixbuf) pixbuf->save(file.string(), "png");
  return file;
}

// Safe to call from several fixtures: the flag allows one listener, as a second would save every
// picture twice. The listener list takes ownership of it.
void saveScreenshotsOnFailure() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenshotOnFailure);
}

}  // namespace orvane::testing
