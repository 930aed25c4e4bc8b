// The main window's placement: where it opens on given monitors, how it is stored, and a
// real window that reopens as it was left.
#include "core/ui/window_geometry.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "core/utils/preferences_store.h"
#include "support/private_display.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"
#include "support/test_session.h"

namespace orvane {
namespace {

using testing::iterateUntil;
using testing::runTask;

TEST(WindowGeometry, OpensWithinTheWorkAreaAndForgetsAPositionOnNoMonitor) {
  // Rectangles are x, y, width and height. `small` begins 32 pixels down, and `right` begins where
  // `wide` ends.
  const Gdk::Rectangle wide(0, 0, 1920, 1050);
  const Gdk::Rectangle small(0, 32, 1366, 688);
  const Gdk::Rectangle right(1920, 0, 1024, 768);
  // The order is width, height, x, y and maximised.
  const WindowPlacement kept{900, 600, 100, 50, false};
  const struct {
    const char* what;
    std::optional<WindowPlacement> remembered;
    std::vector<Gdk::Rectangle> areas;
    WindowPlacement expected;
  } cases[] = {
      {"first run", std::nullopt, {wide}, {1280, 720, std::nullopt, std::nullopt, false}},
      {"first run, small screen", std::nullopt, {small}, {1280, 688, std::nullopt, std::nullopt}},
      {"remembered", kept, {wide}, kept},
      {"maximised", WindowPlacement{900, 600, 100, 50, true}, {wide}, {900, 600, 100, 50, true}},
      {"off every monitor",
       WindowPlacement{900, 600, 4000, 50},
       {wide, right},
       {900, 600, std::nullopt, std::nullopt}},
      {"on the second monitor",
       WindowPlacement{1500, 900, 2000, 10},
       {wide, right},
       {1024, 768, 2000, 10}},
      {"monitor gone, too large",
       WindowPlacement{1900, 1000, 2000, 10},
       {small},
       {1366, 688, std::nullopt, std::nullopt}},
      {"no monitor known", std::nullopt, {}, {1280, 720, std::nullopt, std::nullopt}},
  };
  // Size and position are settled separately. At x 2000 the window lies on `right`, which spans
  // 1920 to 2944, so the position stays while 1500x900 is cut to 1024x768. At x 4000 it is on
  // neither monitor, so the position is dropped and 900x600 stays. With only `small` left both
  // happen: no position, and 1900x1000 becomes 1366x688. Without any area the default 1280x720 is
  // used uncut.
  for (const auto& c : cases) {
    EXPECT_EQ(windowGeometry::place(c.remembered, c.areas), c.expected) << c.what;
  }
}

TEST(WindowGeometry, IsStoredAsOneTextAndAnythingElseReadsAsNothing) {
  for (const WindowPlacement& placement :
       {WindowPlacement{900, 600, -20, 40, true}, WindowPlacement{640, 480}}) {
    // The round trip covers a negative x and a placement without a position, which must come back
    // as none and not as 0, 0.
    EXPECT_EQ(windowGeometry::parse(windowGeometry::format(placement)), placement);
  }
  // These fail in different ways: no text, JSON that is not an object, no JSON, a zero width, a
  // fraction, a number given as text and a width beyond reason. The whole text is then rejected,
  // with no half-filled placement.
  for (const char* text :
       {"", "[]", "nonsense", R"({"width":0,"height":10})", R"({"width":1.5,"height":10})",
        R"({"width":"800","height":600})", R"({"width":9999999,"height":600})"}) {
    EXPECT_EQ(windowGeometry::parse(text), std::nullopt) << text;
  }
  // A position without both coordinates is none.
  EXPECT_EQ(windowGeometry::parse(R"({"width":800,"height":600,"x":5})"),
            (WindowPlacement{800, 600, std::nullopt, std::nullopt, false}));
}

TEST(WindowGeometry, AWindowReopensWithTheSizeAndPositionItWasLeftWith) {
  ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  testing::TempDir home;
  auto preferences = runTask(PreferencesStore::open(home / "preferences.json"));
  // Stored before the WindowGeometry is made, so that the window has something to open with.
  runTask(preferences->setString(windowGeometry::kKey,
                                 windowGeometry::format({700, 500, 40, 30, false})));

  auto window = std::make_unique<Gtk::Window>();
  auto geometry = std::make_unique<WindowGeometry>(*window, *preferences);
  window->show();
  // Polls instead of reading once, because the display server and window manager carry out moves
  // and resizes asynchronously.
  auto placedAt = [&](Gtk::Window& shown, int width, int height, int x, int y) {
    return iterateUntil([&] {
      int w = 0, h = 0, left = 0, top = 0;
      shown.get_size(w, h);
      shown.get_position(left, top);
      return w == width && h == height && left == x && top == y;
    });
  };
  ASSERT_TRUE(placedAt(*window, 700, 500, 40, 30));

  // Moved and resized, then closed: the last placement is stored at once.
  window->move(60, 70);
  window->resize(800, 600);
  ASSERT_TRUE(placedAt(*window, 800, 600, 60, 70));
  window->hide();
  // Read without waiting, since hiding the window has to store at once. A missing entry becomes an
  // empty text, which parses as nothing and fails the comparison.
  EXPECT_EQ(windowGeometry::parse(preferences->getString(windowGeometry::kKey).value_or("")),
            (WindowPlacement{800, 600, 60, 70, false}));
  // The geometry goes before the window and the preferences it was built on.
  geometry.reset();
  window.reset();

  // Reopened from what is on disk once the first store, its writes done, has closed.
  std::weak_ptr<PreferencesStore> closing = preferences;
  preferences.reset();
  // The weak pointer does not keep the store alive, so it expires when the last holder lets go.
  // Opening the file sooner could read it before the final write.
  ASSERT_TRUE(iterateUntil([&] { return closing.expired(); }));
  preferences = runTask(PreferencesStore::open(home / "preferences.json"));
  Gtk::Window reopened;
  // Declared after its window, so it is destroyed first here too.
  WindowGeometry restored(reopened, *preferences);
  reopened.show();
  EXPECT_TRUE(placedAt(reopened, 800, 600, 60, 70));

  // While shown, a resize is stored once the moves have paused.
  reopened.resize(820, 610);
  // Only the size changed, so the stored position must still be 60, 70.
  EXPECT_TRUE(iterateUntil([&] {
    return windowGeometry::parse(preferences->getString(windowGeometry::kKey).value_or("")) ==
           WindowPlacement{820, 610, 60, 70, false};
  }));
}

}  // namespace
}  // namespace orvane
