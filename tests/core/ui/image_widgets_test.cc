#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "core/ui/article_image.h"
#include "core/ui/icons.h"
#include "core/ui/image_test_images.h"
#include "core/ui/source_icon.h"
#include "support/private_display.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::HttpTestServer;
using testing::iterateUntil;
using State = ImageCanvas::State;

class ImageWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_REQUIRE(testing::haveDisplay(), "a display");
    installIcons();
    testing::serveBytes(server_, "/photo", testing::encodedImage(1200, 800, "jpeg"), "image/jpeg");
    testing::serveBytes(server_, "/icon", testing::encodedImage(64, 64));
    server_.on("/page", [](SoupServerMessage* m, const auto&) {
      HttpTestServer::reply(m, 200, "image/png", "<html></html>");
    });
    server_.on("/held", [this](SoupServerMessage* m, const auto&) {
      HttpTestServer::reply(m, 200, "image/png", testing::encodedImage(64, 64));
      server_.hold(m);
    });
    window_.set_default_size(400, 300);
  }

  // Shows `widget` alone in the window, at the top, and waits until it is drawn.
  void show(Gtk::Widget& widget) {
    box_.pack_start(widget, Gtk::PACK_SHRINK);
    window_.add(box_);
    window_.show_all();
    ASSERT_TRUE(
        iterateUntil([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; }));
  }

  HttpTestServer server_;
  ImageLoader loader_;
  Gtk::Window window_;
  Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
};

TEST_F(ImageWidgetsTest, ArticleImageShowsAPlaceholderThenTheImageAtItsDevicePixels) {
  ArticleImage image(loader_, server_.url("/held"), 140);
  show(image);
  ASSERT_TRUE(iterateUntil([&] { return server_.heldCount() == 1; }));
  EXPECT_EQ(image.state(), State::loading);
  EXPECT_EQ(image.get_allocated_height(), 140);
  server_.releaseHeld();
  ASSERT_TRUE(iterateUntil([&] { return image.state() == State::loaded; }));

  ImageCanvas& canvas = image.canvas();
  int scale = canvas.get_scale_factor();
  EXPECT_EQ(canvas.requestedSize(), (ImageSize{canvas.get_allocated_width() * scale,
                                               canvas.get_allocated_height() * scale}));
  ASSERT_TRUE(canvas.image());
  EXPECT_EQ(canvas.image()->get_width(), canvas.get_allocated_width() * scale);
  EXPECT_EQ(canvas.image()->get_height(), 140 * scale);
}

TEST_F(ImageWidgetsTest, ArticleImageShowsEachStateItsWay) {
  struct Case {
    const char* path;
    State state;
  };
  for (const Case& c : {Case{"/held", State::loading}, Case{"/page", State::failed},
                        Case{"/photo", State::loaded}}) {
    SCOPED_TRACE(c.path);
    ArticleImage image(loader_, server_.url(c.path), 140);
    Gtk::Window window;
    window.set_default_size(320, 200);
    window.add(image);
    window.show_all();
    ASSERT_TRUE(iterateUntil([&] {
      return image.get_mapped() &&
             (c.state == State::loading ? server_.heldCount() > 0 : image.state() == c.state);
    }));
    EXPECT_EQ(image.state(), c.state);
    int visibleOverlays = 0;
    bool ringShown = false;
    for (Gtk::Widget* child : image.get_children()) {
      if (child == &image.canvas() || !child->get_visible()) continue;
      ++visibleOverlays;
      ringShown = dynamic_cast<ProgressRing*>(child) != nullptr;
    }
    EXPECT_EQ(visibleOverlays, c.state == State::loaded ? 0 : 1);
    EXPECT_EQ(ringShown, c.state == State::loading);
    server_.releaseHeld();
  }
}

TEST_F(ImageWidgetsTest, TheImageIsDrawnIntoTheBox) {
  ArticleImage image(loader_, server_.url("/photo"), 140);
  show(image);
  ASSERT_TRUE(iterateUntil([&] { return image.state() == State::loaded; }));
  testing::waitForStillPicture(window_);
  auto shot = Gdk::Pixbuf::create(window_.get_window(), 0, 0, window_.get_allocated_width(), 140);
  ASSERT_TRUE(shot);
  const guint8* row = shot->get_pixels() + 70 * shot->get_rowstride();
  const guint8* left = row + 4 * shot->get_n_channels();
  const guint8* right = row + (shot->get_width() - 5) * shot->get_n_channels();
  EXPECT_GT(left[0], 180);   // the gradient's red end
  EXPECT_GT(right[2], 180);  // and its blue end
}

TEST_F(ImageWidgetsTest, AResizedImageIsMadeAgainFromTheDownloadedBytes) {
  ArticleImage image(loader_, server_.url("/photo"), 140);
  show(image);
  ASSERT_TRUE(iterateUntil([&] { return image.state() == State::loaded; }));
  int scale = image.get_scale_factor();
  window_.resize(640, 300);
  ASSERT_TRUE(iterateUntil([&] {
    return image.canvas().image() && image.canvas().image()->get_width() == 640 * scale;
  }));
  EXPECT_EQ(image.canvas().requestedSize(), (ImageSize{640 * scale, 140 * scale}));
  EXPECT_EQ(server_.count("/photo"), 1);
}

TEST_F(ImageWidgetsTest, AWidgetThatGoesCancelsItsDownload) {
  auto image = std::make_unique<ArticleImage>(loader_, server_.url("/held"), 140);
  show(*image);
  ASSERT_TRUE(iterateUntil([&] { return server_.heldCount() == 1; }));
  EXPECT_EQ(loader_.downloadsRunning(), 1);
  image.reset();
  EXPECT_TRUE(iterateUntil([&] { return loader_.downloadsRunning() == 0; }));
}

TEST_F(ImageWidgetsTest, SourceIconShowsItsImageOrTheTypeIcon) {
  struct Case {
    std::optional<std::string> path;  // the icon's address, when it has one
    std::optional<std::string> type;  // none: no source at all
    const char* icon;
    bool imageShown;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, icons::kRss, false},
      {std::nullopt, "reddit", icons::kForum, false},
      {"/page", "youtube", icons::kVideo, false},
      {"/icon", "mastodon", icons::kGlobe, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.value_or("no source"));
    std::optional<ArticleSource> source;
    if (c.type) {
      source.emplace();
      source->type = *c.type;
      if (c.path) source->iconUrl = server_.url(*c.path);
    }
    SourceIcon icon(loader_, source, 10);
    Gtk::Window window;
    window.add(icon);
    window.show_all();
    State settled = c.imageShown ? State::loaded : State::failed;
    ASSERT_TRUE(iterateUntil([&] { return icon.get_mapped() && icon.state() == settled; }));
    EXPECT_EQ(icon.get_allocated_width(), 20);
    EXPECT_EQ(icon.get_allocated_height(), 20);
    EXPECT_EQ(icon.typeIcon().get_visible(), !c.imageShown);
    EXPECT_EQ(icon.typeIcon().get_icon_name(), c.icon);
    EXPECT_EQ(icon.typeIcon().get_pixel_size(), 12);
    if (c.imageShown) {
      int scale = icon.get_scale_factor();
      EXPECT_EQ(icon.canvas().requestedSize(), (ImageSize{20 * scale, 20 * scale}));
    }
  }
}

TEST(SourceTypeIcon, NamesTheIconOfEachType) {
  const std::pair<const char*, const char*> cases[] = {
      {"reddit", icons::kForum}, {"mastodon", icons::kGlobe},    {"youtube", icons::kVideo},
      {"hn", icons::kBolt},      {"newsapi", icons::kNewspaper}, {"rss", icons::kRss},
      {"", icons::kRss},         {"podcast", icons::kRss},
  };
  for (auto [type, icon] : cases) EXPECT_STREQ(sourceTypeIcon(type), icon) << type;
}

}  // namespace
}  // namespace orvane
