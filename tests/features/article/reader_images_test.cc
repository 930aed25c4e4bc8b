#include "features/article/reader_images.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/image_test_images.h"
#include "features/article/article_body.h"
#include "support/accessible_tree.h"
#include "support/private_display.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::iterateUntil;
using State = ReaderImage::State;

// The body as the reader holds it: in a box of a scrolled column, in a real window.
class ReaderImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_REQUIRE(testing::haveDisplay(), "a display");
    testing::serveBytes(server_, "/photo", testing::encodedImage(1200, 600));
    testing::serveBytes(server_, "/avatar", testing::encodedImage(48, 48));
    testing::serveBytes(server_, "/icon", testing::encodedImage(20, 20));
    testing::serveBytes(server_, "/thumb", testing::encodedImage(160, 90));
    open(800, 600);
  }

  void open(int width, int height) {
    window_ = std::make_unique<Gtk::Window>();
    scroller_ = Gtk::manage(new Gtk::ScrolledWindow);
    column_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    body_ = Gtk::manage(new ArticleBody(loader_));
    column_->pack_start(*body_, Gtk::PACK_SHRINK);
    scroller_->add(*column_);
    window_->add(*scroller_);
    window_->set_default_size(width, height);
    window_->show_all();
    ASSERT_TRUE(iterateUntil([&] { return body_->get_mapped() && column() > 1; }));
  }

  int column() const {
    return body_->get_allocated_width() - body_->get_left_margin() - body_->get_right_margin();
  }
  const ReaderImages& images() const { return body_->images(); }
  bool settled(std::size_t index) const {
    return images().size() > index &&
           (images().at(index).state == State::loaded || images().at(index).state == State::failed);
  }
  std::string text() const {
    auto buffer = body_->get_buffer();
    return buffer->get_slice(buffer->begin(), buffer->end(), true);
  }
  // Nothing asked for is still to come.
  bool quiet() const {
    for (std::size_t i = 0; i < images().size(); ++i)
      if (images().at(i).state == State::loading) return false;
    return loader_.downloadsRunning() == 0 && loader_.requestsQueued() == 0;
  }
  // The body tall enough for all of its text: nothing after an image is cut off.
  bool showsAllItsText() const {
    int top = 0, height = 0;
    body_->get_line_yrange(body_->get_buffer()->end(), top, height);
    int x = 0, bottom = 0;
    body_->buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, 0, top + height, x, bottom);
    return height > 0 && body_->get_allocated_height() >= bottom;
  }

  testing::HttpTestServer server_;
  ImageLoader loader_;
  std::unique_ptr<Gtk::Window> window_;
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Box* column_ = nullptr;
  ArticleBody* body_ = nullptr;
};

// A photo as wide as the column, an avatar at its own size (at the screen's scale, never
// enlarged), icons inside their line of text, by their attributes or their own size.
TEST_F(ReaderImagesTest, ImagesKeepTheirOwnSizeAndSmallOnesFlowInTheText) {
  testing::serveBytes(server_, "/badge", testing::encodedImage(24, 24));
  body_->setHtml("<p>Stato <img src='" + server_.url("/icon") +
                 "' width='20' height='20'> attivo <img src='" + server_.url("/badge") +
                 "'> ok</p><img src='" + server_.url("/avatar") + "'><img src='" +
                 server_.url("/photo") + "'>");
  ASSERT_TRUE(iterateUntil([&] { return settled(0) && settled(1) && settled(2) && settled(3); }));
  const int scale = body_->get_scale_factor();
  struct Expected {
    bool inLine;
    int width, height;
  };
  const Expected expected[] = {
      {true, 20, 20}, {true, 24, 24}, {false, 48, 48}, {false, column(), column() / 2}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ReaderImage& image = images().at(i);
    ASSERT_EQ(image.state, State::loaded);
    EXPECT_EQ(image.inLine, expected[i].inLine);
    EXPECT_EQ(image.width, expected[i].width);
    EXPECT_NEAR(image.height, expected[i].height, 1);
    EXPECT_EQ(image.picture->get_width(), image.width * scale);
    EXPECT_EQ(image.picture->get_height(), image.height * scale);
  }
  // The icons' widgets sit on the line of "Stato", between its words, at their size.
  auto buffer = body_->get_buffer();
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const ReaderImage& icon = images().at(i);
    ASSERT_TRUE(iterateUntil([&] {
      return icon.widget->get_allocated_width() == icon.width &&
             icon.widget->get_allocated_height() == icon.height;
    }));
    Gdk::Rectangle word, image, after;
    const auto place = buffer->get_iter_at_child_anchor(icon.anchor);
    body_->get_iter_location(buffer->get_iter_at_offset(0), word);
    body_->get_iter_location(place, image);
    body_->get_iter_location(buffer->get_iter_at_offset(place.get_offset() + 2), after);
    EXPECT_GT(image.get_x(), word.get_x());
    EXPECT_GT(after.get_x(), image.get_x());
    EXPECT_LT(image.get_y(), word.get_y() + word.get_height());
    EXPECT_LT(word.get_y(), image.get_y() + image.get_height());
  }
  EXPECT_TRUE(iterateUntil([&] { return showsAllItsText(); }));
}

// A failed image shows its alternative text in one line, or takes no space without one;
// screen readers find every image that has a text, by that text.
TEST_F(ReaderImagesTest, AFailedImageShowsItsTextAndImagesAreReadByTheirText) {
  body_->setHtml("<p>prima</p><img src='" + server_.url("/missing") +
                 "' alt='Una piazza'><img src='" + server_.url("/gone") + "'><img src='" +
                 server_.url("/photo") + "' alt='Il porto'><p>dopo <img src='" +
                 server_.url("/lost") + "' alt='ok'> fine</p>");
  ASSERT_TRUE(iterateUntil([&] { return settled(0) && settled(1) && settled(2) && settled(3); }));
  EXPECT_EQ(images().at(0).state, State::failed);
  EXPECT_EQ(images().at(1).state, State::failed);
  EXPECT_EQ(images().at(3).state, State::failed);
  int unused = 0, line = 0;
  body_->create_pango_layout("Ag")->get_pixel_size(unused, line);
  EXPECT_EQ(images().at(0).width, column());
  EXPECT_EQ(images().at(0).height, line);
  EXPECT_EQ(images().at(1).height, 0);
  // In its line, as wide as its text.
  EXPECT_TRUE(images().at(3).inLine);
  EXPECT_EQ(images().at(3).height, line);
  EXPECT_LT(images().at(3).width, 4 * line);
  const std::vector<testing::AccessibleNode> tree = testing::accessibleTree(*window_);
  EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_IMAGE, "Una piazza"), nullptr)
      << testing::dump(tree);
  EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_IMAGE, "Il porto"), nullptr)
      << testing::dump(tree);
  EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                          [](const auto& node) { return node.role == ATK_ROLE_IMAGE; }),
            3)
      << testing::dump(tree);
}

// A wide image without a size, late: the body grows to the whole of its text once the
// image is in, at the window sizes of a desktop.
TEST_F(ReaderImagesTest, TheBodyFollowsItsTextWhenALateImageArrives) {
  server_.on("/late", [this](SoupServerMessage* message, const auto&) {
    testing::HttpTestServer::reply(message, 200, "image/png", testing::encodedImage(1600, 1000));
    server_.hold(message);
  });
  std::string after = "<figcaption>Didascalia</figcaption><h2>Titolo dopo</h2><p>";
  for (int i = 0; i < 80; ++i) after += "parola ";
  after +=
      "</p><ul><li>voce uno</li><li>voce due</li></ul><blockquote>la citazione finale"
      "</blockquote>";
  struct Case {
    int width, height;
    const char* before;  // a figure of its own, or in the line after text
  };
  int round = 0;
  for (const Case& c : {Case{1280, 720, "<figure>"}, Case{1920, 1080, "<figure>"},
                        Case{1280, 720, "<p>In riga "}}) {
    SCOPED_TRACE(std::to_string(c.width) + " " + c.before);
    open(c.width, c.height);
    body_->setHtml("<p>Primo paragrafo.</p>" + std::string(c.before) + "<img src='" +
                   server_.url("/late?" + std::to_string(round++)) + "'>" + after);
    ASSERT_TRUE(iterateUntil([&] { return server_.heldCount() == 1; }));
    ASSERT_TRUE(iterateUntil([&] { return showsAllItsText(); }));
    server_.releaseHeld();
    ASSERT_TRUE(iterateUntil([&] { return settled(0); }));
    EXPECT_EQ(images().at(0).inLine, c.before[1] == 'p');
    EXPECT_EQ(images().at(0).width, std::min(1600, column()));
    EXPECT_NEAR(images().at(0).height, images().at(0).width * 1000 / 1600, 1);
    EXPECT_TRUE(iterateUntil([&] { return showsAllItsText(); }))
        << body_->get_allocated_height() << " px tall";
    EXPECT_NE(text().find("la citazione finale"), std::string::npos);
  }
}

TEST_F(ReaderImagesTest, TheLeadImageIsNotShownAgainAtTheTopOfTheBody) {
  const std::string html =
      "<figure><img src='/lead.jpg'><figcaption>Didascalia</figcaption></figure><p>Testo.</p>"
      "<img src='/lead.jpg'>";
  body_->setSource(server_.url("/pezzo"), server_.url("/lead.jpg"));
  body_->setHtml(html);
  ASSERT_TRUE(iterateUntil([&] { return text().find("Testo.") != std::string::npos; }));
  EXPECT_EQ(text(), "Didascalia\nTesto.\n\u2060");
  EXPECT_EQ(images().size(), 1u);
  body_->setSource(server_.url("/pezzo"), server_.url("/altra.jpg"));
  body_->setHtml(html);
  ASSERT_TRUE(iterateUntil([&] { return images().size() == 2; }));
  EXPECT_EQ(text(), "\u2060\nDidascalia\nTesto.\n\u2060");
}

// Hundreds of images: those near the screen asked for, from the top; no window of their
// own; pixels only for those near the screen; nothing left once the article closes.
TEST_F(ReaderImagesTest, OnlyImagesNearTheScreenHoldAnythingAndClosingGivesAllBack) {
  constexpr int kCount = 300;
  std::string html;
  for (int i = 0; i < kCount; ++i)
    html += "<p>Foto " + std::to_string(i) + "</p><img src='" +
            server_.url("/thumb?n=" + std::to_string(i)) + "'>";
  body_->setHtml(html);
  ASSERT_TRUE(iterateUntil([&] { return images().size() == kCount && settled(0); }));
  auto asked = [&](int index) {
    for (const auto& request : server_.requests())
      if (request.query == "n=" + std::to_string(index)) return true;
    return false;
  };
  ASSERT_TRUE(iterateUntil(
      [&] { return loader_.downloadsRunning() == 0 && loader_.requestsQueued() == 0; }));
  EXPECT_EQ(server_.requests().front().query, "n=0");
  EXPECT_FALSE(asked(kCount / 2));
  EXPECT_TRUE(body_->get_window(Gtk::TEXT_WINDOW_TEXT)->get_children().empty());
  const std::size_t nearScreen = server_.requests().size();
  EXPECT_LT(nearScreen, 40u);

  // At the end: the last ones in, the first ones given back.
  auto position = scroller_->get_vadjustment();
  ASSERT_TRUE(iterateUntil([&] {
    position->set_value(position->get_upper() - position->get_page_size());
    return settled(kCount - 1);
  }));
  EXPECT_FALSE(images().at(0).picture);
  EXPECT_EQ(images().at(0).state, State::waiting);
  EXPECT_LT(images().bytesHeld(),
            2 * nearScreen * 160 * 90 * 4 * body_->get_scale_factor() * body_->get_scale_factor());

  // Closed: every picture freed, no request left, nothing kept by the loader.
  static const cairo_user_data_key_t kWatched{};
  int freed = 0;
  int watched = 0;
  for (std::size_t i = 0; i < images().size(); ++i) {
    if (!images().at(i).picture) continue;
    ++watched;
    cairo_surface_set_user_data(images().at(i).picture->cobj(), &kWatched, &freed,
                                [](void* count) { ++*static_cast<int*>(count); });
  }
  ASSERT_GT(watched, 0);
  window_.reset();
  EXPECT_EQ(freed, watched);
  EXPECT_EQ(loader_.pixelCacheUsed(), 0u);
  EXPECT_TRUE(iterateUntil(
      [&] { return loader_.downloadsRunning() == 0 && loader_.requestsQueued() == 0; }));
}

// Large pictures: those ahead of the screen are asked for only as far as the budget has
// room for them with those held, so that none pushes out another.
TEST_F(ReaderImagesTest, ThePicturesAskedForAheadFitInTheBudget) {
  open(1920, 1080);
  testing::serveBytes(server_, "/large", testing::encodedImage(2400, 1200));
  std::string html;
  for (int i = 0; i < 20; ++i)
    html += "<p>Foto " + std::to_string(i) + "</p><img src='" +
            server_.url("/large?n=" + std::to_string(i)) + "' width='2400' height='1200'>";
  body_->setHtml(html);
  ASSERT_TRUE(iterateUntil([&] { return settled(0) && quiet(); }));
  const std::size_t picture = static_cast<std::size_t>(images().at(0).picture->get_stride()) *
                              images().at(0).picture->get_height();
  EXPECT_LE(images().bytesHeld(), ReaderImages::kBudgetBytes);
  EXPECT_GT(images().bytesHeld() + picture, ReaderImages::kBudgetBytes);
  EXPECT_EQ(server_.requests().size() * picture, images().bytesHeld());
}

}  // namespace
}  // namespace orvane
