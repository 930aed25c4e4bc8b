/*
 * Keeps one WindowPlacement, current_, in step with a window and stores it as JSON. On
 * construction the stored text passes through parse() and place() before it is applied, so
 * unreadable text, a vanished monitor or an oversized window ends in usable values. Afterwards the
 * configure and window-state handlers update current_ and start a save timer again on each change.
 * A live timer therefore means an unsaved change, which hiding the window or destroying this
 * object writes at once.
 */
#include "core/ui/window_geometry.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/async/spawn.h"
#include "core/utils/preferences_store.h"

namespace orvane {

namespace {

// The right and bottom edges are exclusive, so monitors side by side never both claim a point: an
// area at x 0 with width 1920 holds 1919 but not 1920.
bool contains(const Gdk::Rectangle& area, int x, int y) {
  return x >= area.get_x() && y >= area.get_y() && x < area.get_x() + area.get_width() &&
         y < area.get_y() + area.get_height();
}

// Puts the primary monitor first because place() falls back to the front entry; the loop then
// skips it so that it is not listed twice.
std::vector<Gdk::Rectangle> monitorWorkAreas(Gtk::Window& window) {
  std::vector<Gdk::Rectangle> areas;
  Glib::RefPtr<Gdk::Display> display = window.get_display();
  if (!display) return areas;
  Glib::RefPtr<Gdk::Monitor> primary = display->get_primary_monitor();
  if (primary) {
    areas.emplace_back();
    primary->get_workarea(areas.back());
  }
  for (int i = 0; i < display->get_n_monitors(); ++i) {
    Glib::RefPtr<Gdk::Monitor> monitor = display->get_monitor(i);
    if (!monitor || monitor == primary) continue;
    areas.emplace_back();
    monitor->get_workarea(areas.back());
  }
  return areas;
}

}  // namespace

std::string windowGeometry::format(const WindowPlacement& placement) {
  nlohmann::json value = {
      {"width", placement.width}, {"height", placement.height}, {"maximized", placement.maximized}};
  if (placement.x && placement.y) {
    value["x"] = *placement.x;
    value["y"] = *placement.y;
  }
  return value.dump();
}

std::optional<WindowPlacement> windowGeometry::parse(const std::string& text) {
  // With exceptions turned off, malformed text yields a discarded value, which is no object and so
  // takes the same exit as JSON of another type.
  const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (!value.is_object()) return std::nullopt;
  auto integer = [&value](const char* key) -> std::optional<int> {
    auto found = value.find(key);
    if (found == value.end() || !found->is_number_integer()) return std::nullopt;
    const auto number = found->get<long long>();
    // Checked while still a long long, so the cast to int cannot change the value.
    if (number < -100000 || number > 100000) return std::nullopt;
    return static_cast<int>(number);
  };
  WindowPlacement placement;
  placement.width = integer("width").value_or(0);
  placement.height = integer("height").value_or(0);
  if (placement.width <= 0 || placement.height <= 0) return std::nullopt;
  placement.x = integer("x");
  placement.y = integer("y");
  if (!placement.x || !placement.y) placement.x = placement.y = std::nullopt;
  auto maximized = value.find("maximized");
  placement.maximized =
      maximized != value.end() && maximized->is_boolean() && maximized->get<bool>();
  return placement;
}

// For example, with work areas of 1920x1050 at 0,0 and 1280x1000 at 1920,0, a remembered 1600x1200
// at 2000,100 keeps its position and shrinks to 1280x1000. At 4000,100 it would lose the position
// and become 1600x1050 on the first area.
WindowPlacement windowGeometry::place(const std::optional<WindowPlacement>& remembered,
                                      const std::vector<Gdk::Rectangle>& workAreas) {
  WindowPlacement placement =
      remembered.value_or(WindowPlacement{.width = kDefaultWidth, .height = kDefaultHeight});
  const Gdk::Rectangle* area = workAreas.empty() ? nullptr : &workAreas.front();
  if (placement.x && placement.y) {
    auto on = std::find_if(workAreas.begin(), workAreas.end(), [&](const Gdk::Rectangle& each) {
      return contains(each, *placement.x, *placement.y);
    });
    if (on == workAreas.end()) {
      placement.x = placement.y = std::nullopt;
    } else {
      area = &*on;
    }
  }
  if (area != nullptr) {
    placement.width = std::min(placement.width, area->get_width());
    placement.height = std::min(placement.height, area->get_height());
  }
  return placement;
}

WindowGeometry::WindowGeometry(Gtk::Window& window, PreferencesStore& preferences)
    : window_(window), preferences_(preferences) {
  std::optional<WindowPlacement> remembered;
  if (auto text = preferences_.getString(windowGeometry::kKey)) {
    remembered = windowGeometry::parse(*text);
  }
  current_ = windowGeometry::place(remembered, monitorWorkAreas(window_));
  window_.set_default_size(current_.width, current_.height);
  // A default size counts only when a window is first shown, so one that is already realized is
  // resized as well.
  if (window_.get_realized()) window_.resize(current_.width, current_.height);
  if (current_.x && current_.y) window_.move(*current_.x, *current_.y);
  if (current_.maximized) window_.maximize();

  connections_.push_back(window_.signal_configure_event().connect(
      sigc::mem_fun(*this, &WindowGeometry::onConfigure), false));
  connections_.push_back(window_.signal_window_state_event().connect(
      sigc::mem_fun(*this, &WindowGeometry::onWindowState), false));
  connections_.push_back(window_.signal_hide().connect([this] {
    if (pendingSave_.connected()) save();
  }));
}

// This class is no sigc::trackable, so its handlers must be disconnected by hand or the window
// could call into a destroyed object. The preferences store has to outlive this object, since a
// pending change is saved here.
WindowGeometry::~WindowGeometry() {
  for (sigc::connection& connection : connections_) connection.disconnect();
  if (pendingSave_.connected()) save();
}

bool WindowGeometry::onConfigure(GdkEventConfigure*) {
  // The size and position of the restored window, not of the maximised one.
  Glib::RefPtr<Gdk::Window> shown = window_.get_window();
  // After a maximised placement is restored, current_.maximized is already true while the window
  // may not have reached that state yet, so either flag is enough to skip the event.
  if (current_.maximized || (shown && (shown->get_state() & Gdk::WINDOW_STATE_MAXIMIZED))) {
    return false;
  }
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  window_.get_size(width, height);
  window_.get_position(x, y);
  const WindowPlacement seen{width, height, x, y, false};
  if (seen == current_) return false;
  current_ = seen;
  scheduleSave();
  return false;
}

bool WindowGeometry::onWindowState(GdkEventWindowState* event) {
  // Only the flag changes here; the size and position stay those of the restored window, ready for
  // when it is unmaximised.
  if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) == 0) return false;
  current_.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  scheduleSave();
  return false;
}

void WindowGeometry::scheduleSave() {
  // Restarting the wait merges a burst into one write: changes at 0, 400 and 900 ms are saved
  // once, at 1900 ms.
  pendingSave_.disconnect();
  pendingSave_ = Glib::signal_timeout().connect(
      [this] {
        save();
        return false;
      },
      windowGeometry::kSaveAfterMilliseconds);
}

void WindowGeometry::save() {
  // Clears the pending mark when hiding or destruction saves early, so the timer does not write
  // the same placement again.
  pendingSave_.disconnect();
  spawn(preferences_.setString(windowGeometry::kKey, windowGeometry::format(current_)));
}

}  // namespace orvane
