#include "features/article/article_body.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "core/ui/article_image.h"
#include "core/ui/image_test_images.h"
#include "support/private_display.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::iterateUntil;

class ArticleBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::haveDisplay()) GTEST_SKIP() << "needs a display";
    testing::serveBytes(server_, "/photo", testing::encodedImage(1200, 600, "jpeg"), "image/jpeg");
    body_.onLinkOpened([this](const std::string& address) { opened_.push_back(address); });
    body_.onLinkRefused([this](const std::string& address) { refused_.push_back(address); });
    window_.set_default_size(500, 700);
    window_.add(body_);
  }

  void show() {
    window_.show_all();
    ASSERT_TRUE(
        iterateUntil([&] { return body_.get_mapped() && body_.get_allocated_width() > 1; }));
    testing::settle();
  }

  // A press and release of the first button in the middle of the text at `offset`.
  void clickAt(int offset) {
    Gdk::Rectangle place;
    body_.get_iter_location(body_.get_buffer()->get_iter_at_offset(offset), place);
    int x = 0, y = 0;
    body_.buffer_to_window_coords(Gtk::TEXT_WINDOW_TEXT, place.get_x() + 2,
                                  place.get_y() + place.get_height() / 2, x, y);
    GdkWindow* text = body_.get_window(Gtk::TEXT_WINDOW_TEXT)->gobj();
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->button.window = GDK_WINDOW(g_object_ref(text));
      event->button.send_event = TRUE;
      // Clicks far apart in time, so that none makes a double click.
      event->button.time = clickTime_ += 10000;
      event->button.button = GDK_BUTTON_PRIMARY;
      event->button.x = x;
      event->button.y = y;
      gdk_event_set_device(event, gdk_seat_get_pointer(seat));
      gtk_main_do_event(event);
      gdk_event_free(event);
    }
    testing::settle();
  }

  int offsetOf(const std::string& text) {
    const std::string all = buffered();
    return static_cast<int>(g_utf8_pointer_to_offset(all.c_str(), all.c_str() + all.find(text)));
  }
  std::string buffered() { return body_.get_buffer()->get_text(true); }

  testing::HttpTestServer server_;
  ImageLoader loader_;
  Gtk::Window window_;
  ArticleBody body_{loader_};
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
  guint32 clickTime_ = 0;
};

TEST_F(ArticleBodyTest, ShowsTheTextAndScalesItsTagsWithoutParsingAgain) {
  body_.setHtml(
      "<h1>Titolo</h1><p>Uno <b>due</b><script>nascosto()</script></p><ul><li>voce</li></ul>"
      "<table><tr><td>a</td><td>b</td></tr></table>");
  show();
  EXPECT_EQ(buffered(), "Titolo\nUno due\n•\tvoce\na\tb");
  EXPECT_FALSE(body_.get_editable());
  EXPECT_EQ(body_.get_wrap_mode(), Gtk::WRAP_WORD_CHAR);
  auto buffer = body_.get_buffer();
  buffer->select_range(buffer->get_iter_at_offset(7), buffer->get_iter_at_offset(14));
  auto clipboard = Gtk::Clipboard::get();
  buffer->copy_clipboard(clipboard);
  EXPECT_EQ(clipboard->wait_for_text(), "Uno due");

  auto bodyTag = body_.get_buffer()->get_tag_table()->lookup("body");
  auto pixels = [&] { return bodyTag->property_font_desc().get_value().get_size() / PANGO_SCALE; };
  EXPECT_EQ(pixels(), 16);
  body_.setTextScale(1.5);
  EXPECT_EQ(pixels(), 24);
  EXPECT_EQ(bodyTag->property_pixels_inside_wrap().get_value(), 14);  // 0.6 of 24, rounded
  EXPECT_EQ(buffered(), "Titolo\nUno due\n•\tvoce\na\tb");
}

TEST_F(ArticleBodyTest, AClickOnALinkOpensItsAddressOnlyForWebAndMail) {
  body_.setHtml(
      "<p>Leggi <a href='https://esempio.it/pezzo'>il pezzo</a> e "
      "<a href='javascript:alert(1)'>questo</a> o <a href='mailto:a@b.it'>scrivi</a>.</p>");
  show();
  clickAt(offsetOf("il pezzo") + 1);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://esempio.it/pezzo"});
  clickAt(offsetOf("questo") + 1);
  EXPECT_EQ(refused_, std::vector<std::string>{"javascript:alert(1)"});
  EXPECT_EQ(opened_.size(), 1u);
  clickAt(offsetOf("Leggi") + 1);
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(body_.openLink("mailto:a@b.it"));
  EXPECT_FALSE(body_.openLink("file:///etc/passwd"));
  EXPECT_EQ(refused_.size(), 2u);
}

TEST_F(ArticleBodyTest, ImagesLoadAsWideAsTheColumnWithTheirCaptions) {
  body_.setHtml("<p>prima</p><figure><img src='" + server_.url("/photo") +
                "'><figcaption>Didascalia</figcaption></figure><hr><p>dopo</p>");
  show();
  ASSERT_EQ(body_.images().size(), 1u);
  ArticleImage& image = *body_.images()[0];
  ASSERT_TRUE(iterateUntil([&] { return image.state() == ImageCanvas::State::loaded; }));
  ASSERT_TRUE(iterateUntil([&] {
    return image.get_allocated_width() == body_.get_allocated_width() &&
           image.get_allocated_height() == image.get_allocated_width() / 2;
  }));
  EXPECT_NE(buffered().find("prima"), std::string::npos);
  EXPECT_NE(buffered().find("Didascalia"), std::string::npos);
}

}  // namespace
}  // namespace orvane
