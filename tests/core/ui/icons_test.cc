#include "core/ui/icons.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/ui/app_resources.h"
#include "support/private_display.h"
#include "support/test_session.h"

namespace orvane {
namespace {

const std::filesystem::path kIconsDir = std::filesystem::path(ORVANE_SOURCE_DIR) / "data/icons";

TEST(Icons, EveryNameHasItsFileAndEveryFileItsName) {
  std::set<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(kIconsDir / "hicolor/scalable/actions")) {
    files.insert(entry.path().filename().string());
  }
  std::set<std::string> names;
  for (const char* name : allIconNames()) names.insert(std::string(name) + ".svg");
  EXPECT_EQ(files, names);
}

// Counts pixels with some ink, and those whose colour is not `rgb` (antialiased edges
// with little coverage aside).
struct Ink {
  int inked = 0;
  int offColour = 0;
};

Ink inkOf(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, int red, int green, int blue) {
  Ink ink;
  const guint8* pixels = pixbuf->get_pixels();
  int channels = pixbuf->get_n_channels();
  for (int y = 0; y < pixbuf->get_height(); ++y) {
    for (int x = 0; x < pixbuf->get_width(); ++x) {
      const guint8* p = pixels + y * pixbuf->get_rowstride() + x * channels;
      if (channels < 4 || p[3] == 0) continue;
      ++ink.inked;
      if (p[3] >= 64 && (std::abs(p[0] - red) > 16 || std::abs(p[1] - green) > 16 ||
                         std::abs(p[2] - blue) > 16)) {
        ++ink.offColour;
      }
    }
  }
  return ink;
}

TEST(Icons, LoadThroughTheIconThemeAtEverySizeAndTakeTheColourGiven) {
  ORVANE_REQUIRE(orvane::testing::haveDisplay(), "a display");
  installIcons();
  installIcons();
  auto theme = Gtk::IconTheme::get_default();
  const Gdk::RGBA red("#ff0000"), green("#00ff00"), blue("#0000ff");

  struct Size {
    int size;
    int scale;
  };
  for (const char* name : allIconNames()) {
    for (Size s : {Size{16, 1}, Size{64, 1}, Size{16, 2}}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(s.size) + "@" +
                   std::to_string(s.scale));
      Glib::RefPtr<Gdk::Pixbuf> plain = theme->load_icon(name, s.size, s.scale);
      ASSERT_TRUE(plain);
      EXPECT_EQ(plain->get_width(), s.size * s.scale);
      EXPECT_EQ(plain->get_height(), s.size * s.scale);

      Gtk::IconInfo info = theme->lookup_icon(name, s.size, s.scale);
      ASSERT_TRUE(info);
      EXPECT_TRUE(info.is_symbolic());
      EXPECT_EQ(info.get_filename(),
                std::string(kResourcePrefix) + "/icons/scalable/actions/" + name + ".svg");
      bool wasSymbolic = false;
      Glib::RefPtr<Gdk::Pixbuf> coloured = info.load_symbolic(red, green, blue, blue, wasSymbolic);
      ASSERT_TRUE(coloured);
      EXPECT_TRUE(wasSymbolic);
      Ink ink = inkOf(coloured, 255, 0, 0);
      EXPECT_GT(ink.inked, coloured->get_width() * coloured->get_height() / 10);
      EXPECT_EQ(ink.offColour, 0);
    }
  }
}

}  // namespace
}  // namespace orvane
