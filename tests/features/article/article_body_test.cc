#include "features/article/article_body.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/async/worker.h"
#include "core/ui/image_test_images.h"
#include "core/ui/theme.h"
#include "support/private_display.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::iterateUntil;

class ArticleBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_REQUIRE(testing::haveDisplay(), "a display");
    theme_ = std::make_unique<ThemeController>();
    theme_->apply(false);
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
  // The text with U+FFFC where a child widget sits, U+2060 where a block image is.
  std::string buffered() {
    auto buffer = body_.get_buffer();
    return buffer->get_slice(buffer->begin(), buffer->end(), true);
  }
  // Whether the text at `offset` has the tag `name`.
  bool tagged(int offset, const char* name) {
    auto tag = body_.get_buffer()->get_tag_table()->lookup(name);
    return tag && body_.get_buffer()->get_iter_at_offset(offset).has_tag(tag);
  }
  // Waits for the body to show `text` whole.
  bool shows(const std::string& text) {
    return iterateUntil([&] { return buffered() == text; });
  }

  // How far apart the first two lines on screen of the paragraph at `offset` are.
  int linePitch(int offset) {
    auto line = body_.get_buffer()->get_iter_at_offset(offset);
    Gdk::Rectangle first, second;
    body_.get_iter_location(line, first);
    if (!body_.forward_display_line(line)) return 0;
    body_.get_iter_location(line, second);
    return second.get_y() - first.get_y();
  }

  std::unique_ptr<ThemeController> theme_;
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
  ASSERT_TRUE(shows("Titolo\nUno due\n•\tvoce\na\tb"));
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
  EXPECT_EQ(buffered(), "Titolo\nUno due\n•\tvoce\na\tb");
}

// Body lines are 1.6 times the text size apart, wrapped or not, at every scale; a
// heading's lines are closer.
TEST_F(ArticleBodyTest, LinesAreOnePointSixTimesTheTextSizeApart) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "parola ";
  body_.setHtml("<p>" + words + "</p><p>seconda</p><h1>" + words + "</h1>");
  show();
  ASSERT_TRUE(iterateUntil([&] { return buffered().find("seconda") != std::string::npos; }));
  const int heading = offsetOf("seconda") + 8;
  for (double scale : {1.0, 1.5}) {
    body_.setTextScale(scale);
    const double size = 16 * scale;
    const int pitch = static_cast<int>(std::lround(1.6 * size));
    // Between paragraphs: a line's height and the paragraph's gap.
    const int gap = pitch + static_cast<int>(std::lround(0.75 * size));
    auto paragraphGap = [&] {
      Gdk::Rectangle last, next;
      auto buffer = body_.get_buffer();
      body_.get_iter_location(buffer->get_iter_at_offset(offsetOf("seconda") - 1), last);
      body_.get_iter_location(buffer->get_iter_at_offset(offsetOf("seconda")), next);
      return next.get_y() - last.get_y();
    };
    EXPECT_TRUE(iterateUntil([&] {
      return std::abs(linePitch(0) - pitch) <= 1 && std::abs(paragraphGap() - gap) <= 1;
    })) << scale
        << ": lines " << linePitch(0) << " for " << pitch << ", paragraphs " << paragraphGap()
        << " for " << gap;
    EXPECT_LT(linePitch(heading), 1.4 * 1.6 * size) << scale;
  }
}

TEST_F(ArticleBodyTest, AClickOnALinkOpensItsAddressOnlyForWebAndMail) {
  body_.setHtml(
      "<p>Leggi <a href='https://esempio.it/pezzo'>il pezzo</a> e "
      "<a href='javascript:alert(1)'>questo</a> o <a href='mailto:a@b.it'>scrivi</a> "
      "<a href='/relativo'>qui</a>.</p>");
  show();
  ASSERT_TRUE(iterateUntil([&] { return !buffered().empty(); }));
  clickAt(offsetOf("il pezzo") + 1);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://esempio.it/pezzo"});
  // A link that cannot open is plain text: not styled as a link, and a click does nothing.
  for (const char* plain : {"questo", "qui"}) {
    clickAt(offsetOf(plain) + 1);
    EXPECT_EQ(body_.linkAt(offsetOf(plain) + 1), "") << plain;
    EXPECT_FALSE(tagged(offsetOf(plain) + 1, "link")) << plain;
  }
  EXPECT_TRUE(tagged(offsetOf("scrivi") + 1, "link"));
  EXPECT_TRUE(refused_.empty());
  EXPECT_EQ(opened_.size(), 1u);
  clickAt(offsetOf("Leggi") + 1);
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(body_.openLink("mailto:a@b.it"));
  EXPECT_FALSE(body_.openLink("file:///etc/passwd"));
  EXPECT_EQ(refused_, std::vector<std::string>{"file:///etc/passwd"});
}

// A click on a link "#name" hands over where its target's line is; nothing opens.
TEST_F(ArticleBodyTest, ALinkToATargetInTheTextJumpsThere) {
  std::vector<int> jumps;
  body_.onJump([&](int y) { jumps.push_back(y); });
  body_.setHtml(
      "<p>Vedi la nota<sup><a href='#n1'>1</a></sup>.</p><p>in mezzo</p>"
      "<ol><li id='n1'>Nota</li></ol><p id='caffè'>Caffè</p>");
  show();
  ASSERT_TRUE(shows("Vedi la nota1.\nin mezzo\n1.\tNota\nCaffè"));
  EXPECT_EQ(body_.targetOffset("n1"), offsetOf("Nota"));
  EXPECT_EQ(body_.targetOffset("n2"), std::nullopt);
  clickAt(offsetOf("1.\t"));
  EXPECT_TRUE(jumps.empty());  // the marker is no link
  clickAt(offsetOf("nota1") + 4);
  Gdk::Rectangle place;
  body_.get_iter_location(body_.get_buffer()->get_iter_at_offset(offsetOf("Nota")), place);
  int x = 0, y = 0;
  body_.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, 0, place.get_y(), x, y);
  EXPECT_EQ(jumps, std::vector<int>{y});
  EXPECT_TRUE(body_.openLink("#caff%C3%A8"));
  EXPECT_FALSE(body_.openLink("#caff%"));
  ASSERT_EQ(jumps.size(), 2u);
  EXPECT_GT(jumps[1], jumps[0]);
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(refused_.empty());
}

// Each element's text takes the tag that gives it its look.
TEST_F(ArticleBodyTest, ElementsTakeTheTagsOfTheirLook) {
  const struct {
    const char* html;
    const char* word;
    const char* tag;
  } cases[] = {
      {"<p>km<sup>2</sup></p>", "2", "sup"},
      {"<p>H<sub>2</sub>O</p>", "2", "sub"},
      {"<p>sia <math><mi>x</mi></math></p>", "x", "math"},
      {"<p>chiama <code>f()</code></p>", "f()", "code"},
      {"<pre>riga uno\nriga due</pre>", "due", "pre"},
      {"<blockquote><p>detto</p></blockquote>", "detto", "quote"},
  };
  std::string html;
  for (const auto& c : cases) html += c.html;
  body_.setHtml(html);
  show();
  ASSERT_TRUE(iterateUntil([&] { return buffered().find("detto") != std::string::npos; }));
  const std::string all = buffered();
  std::size_t from = 0;
  for (const auto& c : cases) {
    from = all.find(c.word, from);
    ASSERT_NE(from, std::string::npos) << c.html;
    const int offset = static_cast<int>(g_utf8_pointer_to_offset(all.c_str(), all.c_str() + from));
    EXPECT_TRUE(tagged(offset, c.tag)) << c.html;
    from += std::string_view(c.word).size();
  }
  auto table = body_.get_buffer()->get_tag_table();
  EXPECT_GT(table->lookup("sup")->property_rise().get_value(), 0);
  EXPECT_LT(table->lookup("sub")->property_rise().get_value(), 0);
  EXPECT_LT(table->lookup("sup")->property_scale().get_value(), 1);
  EXPECT_TRUE(table->lookup("code")->property_background_set().get_value());
  EXPECT_TRUE(table->lookup("pre")->property_paragraph_background_set().get_value());
  EXPECT_EQ(table->lookup("pre")->property_wrap_mode().get_value(), Gtk::WRAP_WORD_CHAR);
  EXPECT_TRUE(table->lookup("quote")->property_foreground_set().get_value());
}

// A table's columns start where its widest cells leave room, at every text size; rules
// between the rows and the columns, and a bar before a quotation, are drawn.
TEST_F(ArticleBodyTest, TableColumnsLineUpAndQuotesAndRowsAreRuled) {
  body_.setHtml(
      "<blockquote><p>Una citazione</p></blockquote><table><tr><td>a</td><td>breve</td></tr>"
      "<tr><td>una cella lunga</td><td>c</td></tr></table>");
  show();
  ASSERT_TRUE(shows("Una citazione\na\tbreve\nuna cella lunga\tc"));
  auto left = [&](int offset) {
    Gdk::Rectangle place;
    body_.get_iter_location(body_.get_buffer()->get_iter_at_offset(offset), place);
    return place.get_x();
  };
  for (double scale : {1.0, 1.5}) {
    body_.setTextScale(scale);
    ASSERT_TRUE(iterateUntil([&] {
      return left(offsetOf("breve")) == left(offsetOf("\tc") + 1) &&
             left(offsetOf("\tc") + 1) > left(offsetOf("lunga") + 5);
    })) << scale;
  }
  body_.setTextScale(1.0);
  testing::settle();
  const int width = body_.get_allocated_width(), height = body_.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  gtk_widget_draw(GTK_WIDGET(body_.gobj()), Cairo::Context::create(surface)->cobj());
  surface->flush();
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(surface->get_data() +
                                                  y * surface->get_stride())[x];
  };
  // Whether a pixel between x0 and x1 on the line through the text at `offset` differs
  // from the background at the line's end.
  auto drawnBetween = [&](int x0, int x1, int offset) {
    Gdk::Rectangle place;
    body_.get_iter_location(body_.get_buffer()->get_iter_at_offset(offset), place);
    int x = 0, y = 0;
    body_.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, 0, place.get_y(), x, y);
    y += place.get_height() / 2;
    for (int column = x0; column < x1; ++column)
      if (pixel(column, y) != pixel(width - 1, y)) return true;
    return false;
  };
  EXPECT_TRUE(drawnBetween(0, left(offsetOf("Una")) - 2, offsetOf("Una")));
  EXPECT_TRUE(drawnBetween(left(offsetOf("lunga") + 5) + 2, left(offsetOf("\tc") + 1) - 2,
                           offsetOf("\tc") + 1));
}

// What the page hides from screen readers stays on screen, in the text's font, and out of
// what the body reads out.
TEST_F(ArticleBodyTest, TextHiddenFromScreenReadersIsShownButNotRead) {
  body_.setHtml(
      "<p>La formula <span aria-hidden='true'><b>x²</b></span><span>x al quadrato</span> "
      "fine</p>");
  show();
  ASSERT_TRUE(shows("La formula \uFFFCx al quadrato fine"));
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(body_.gobj()));
  ASSERT_TRUE(ATK_IS_TEXT(accessible));
  gchar* read = atk_text_get_text(ATK_TEXT(accessible), 0, -1);
  EXPECT_STREQ(read, "La formula x al quadrato fine");
  g_free(read);
  std::vector<Gtk::Label*> labels;
  for (Gtk::Widget* child : body_.get_children())
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) labels.push_back(label);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->get_text(), "x²");
  EXPECT_TRUE(labels[0]->get_visible());
  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(GTK_WIDGET(labels[0]->gobj()))),
            ATK_ROLE_REDUNDANT_OBJECT);
  // The label's font size, negative when it is not bold.
  auto fontSize = [&] {
    int size = 0;
    GSList* attributes = pango_attr_list_get_attributes(labels[0]->get_attributes().gobj());
    for (GSList* at = attributes; at != nullptr; at = at->next) {
      auto* attribute = static_cast<PangoAttribute*>(at->data);
      if (attribute->klass->type == PANGO_ATTR_FONT_DESC) {
        const PangoFontDescription* font = reinterpret_cast<PangoAttrFontDesc*>(attribute)->desc;
        size = pango_font_description_get_size(font) / PANGO_SCALE;
        if (pango_font_description_get_weight(font) != PANGO_WEIGHT_BOLD) size = -size;
      }
    }
    g_slist_free_full(attributes, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
    return size;
  };
  EXPECT_EQ(fontSize(), 16);
  body_.setTextScale(1.5);
  EXPECT_EQ(fontSize(), 24);
}

// An embed is a placeholder naming its host, with a button that opens it in the browser
// (never in the reader) when its address is a web one.
TEST_F(ArticleBodyTest, AnEmbedIsAPlaceholderThatOpensInTheBrowser) {
  body_.setHtml(
      "<p>prima</p><iframe src='https://www.youtube.com/embed/abc'></iframe>"
      "<ul><li><video src='file:///etc/passwd'></video></li></ul>");
  show();
  ASSERT_TRUE(shows("prima\n\uFFFC\n•\t\uFFFC"));
  const std::vector<Gtk::Widget*> embeds = testing::findAllByKey(window_, "article_embed");
  ASSERT_EQ(embeds.size(), 2u);
  std::vector<std::string> texts;
  for (Gtk::Widget* embed : embeds) {
    for (Gtk::Widget* child : dynamic_cast<Gtk::Box*>(embed)->get_children())
      if (auto* label = dynamic_cast<Gtk::Label*>(child)) texts.push_back(label->get_text());
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Contenuto incorporato",
                                             "Contenuto incorporato · youtube.com"}));
  const std::vector<Gtk::Widget*> buttons = testing::findAllByKey(window_, "article_embed_open");
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_TRUE(buttons[0]->get_can_focus());
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(buttons[0]->gobj())),
               "Apri nel browser: Contenuto incorporato · youtube.com");
  std::vector<int> widths;
  ASSERT_TRUE(iterateUntil([&] {
    widths = {embeds[0]->get_allocated_width(), embeds[1]->get_allocated_width()};
    std::sort(widths.begin(), widths.end());
    return widths ==
           std::vector<int>{body_.get_allocated_width() - 24, body_.get_allocated_width()};
  })) << widths[0]
      << " " << widths[1] << " of " << body_.get_allocated_width();
  // Tab goes on from the text to the button, and Enter opens the embed's address.
  body_.grab_focus();
  testing::pressKey(window_, GDK_KEY_Tab);
  EXPECT_EQ(window_.get_focus(), buttons[0]);
  testing::pressKey(window_, GDK_KEY_Return);
  EXPECT_TRUE(iterateUntil([&] { return !opened_.empty(); }));
  EXPECT_EQ(opened_, std::vector<std::string>{"https://www.youtube.com/embed/abc"});
}

TEST_F(ArticleBodyTest, ImagesLoadAsWideAsTheColumnWithTheirCaptions) {
  body_.setHtml("<p>prima</p><figure><img src='" + server_.url("/photo") +
                "'><figcaption>Didascalia</figcaption></figure><hr><p>dopo</p>");
  show();
  ASSERT_TRUE(iterateUntil([&] { return body_.images().size() == 1; }));
  const ReaderImage& image = body_.images().at(0);
  ASSERT_TRUE(iterateUntil([&] { return image.state == ReaderImage::State::loaded; }));
  EXPECT_EQ(image.width,
            body_.get_allocated_width() - body_.get_left_margin() - body_.get_right_margin());
  EXPECT_NEAR(image.height, image.width / 2, 1);
  EXPECT_NE(buffered().find("prima"), std::string::npos);
  EXPECT_NE(buffered().find("Didascalia"), std::string::npos);
}

TEST_F(ArticleBodyTest, ANewerHtmlSupersedesOneStillParsingAndOnlyItShows) {
  show();
  bool olderShown = false;
  body_.get_buffer()->signal_changed().connect(
      [&] { olderShown |= buffered().find("vecchio") != std::string::npos; });
  std::string older;
  for (int i = 0; i < 2000; ++i) older += "<p>vecchio <b>testo</b></p>";
  body_.setHtml(older);
  body_.setHtml("<p>nuovo</p>");
  // A body that goes while its parse runs.
  auto gone = std::make_unique<ArticleBody>(loader_);
  gone->setHtml(older);
  gone.reset();
  body_.setHtml("<p>nuovo</p><p>ultimo</p>");
  ASSERT_TRUE(shows("nuovo\nultimo"));
  EXPECT_FALSE(olderShown);
}

// The parse of a page nested past every limit runs off the main loop, which goes on
// meanwhile; its text comes back as plain text.
TEST_F(ArticleBodyTest, AHostilePageIsParsedOffTheMainLoopAndShownAsText) {
  body_.setHtml("<p>prima</p>");
  show();
  ASSERT_TRUE(shows("prima"));
  // The parse waits behind a job that only a turn of the main loop lets end: the page can
  // come back only if the loop went on while it was due.
  struct Gate {
    std::promise<void> opened;
    bool isOpen = false;
    int turns = 0;
    void open() {
      if (!std::exchange(isOpen, true)) opened.set_value();
    }
  } gate;
  htmlParseWorker().post([opened = gate.opened.get_future().share()] { opened.wait(); });
  std::string hostile;
  for (int i = 0; i < 100000; ++i) hostile += "<div><b>";
  hostile += "fondo";
  body_.setHtml(hostile);
  EXPECT_EQ(buffered(), "prima");
  const guint idle = g_idle_add(
      +[](gpointer data) -> gboolean {
        auto& turning = *static_cast<Gate*>(data);
        ++turning.turns;
        turning.open();
        return G_SOURCE_CONTINUE;
      },
      &gate);
  const bool shown = shows("fondo");
  g_source_remove(idle);
  gate.open();
  ASSERT_TRUE(shown);
  EXPECT_GT(gate.turns, 0);
  EXPECT_TRUE(body_.document().plainText);

  std::string wide;
  for (int i = 0; i < 30000; ++i) wide += "<p>riga <b>forte</b></p>";
  body_.setHtml(wide);
  ASSERT_TRUE(iterateUntil([&] { return body_.get_buffer()->get_line_count() == 30000; }));
  EXPECT_TRUE(body_.document().plainText);
  EXPECT_EQ(body_.get_buffer()->get_text().substr(0, 21), "riga forte\nriga forte");
}

// Replacing one piece leaves the others as they were: the same image widgets, their
// links where their text went.
TEST_F(ArticleBodyTest, ReplacingAPieceKeepsTheOthersTextImagesAndLinks) {
  const std::string image = "<img src='" + server_.url("/photo") + "'>";
  const std::string first = "<p>uno <a href='https://a.it/1'>primo</a></p>" + image;
  const std::string last = "<p>tre <a href='https://a.it/3'>terzo</a></p>" + image;
  body_.setHtmlPieces({first, "<p>due <a href='https://a.it/2'>secondo</a></p>", last});
  show();
  ASSERT_TRUE(shows("uno primo\n\u2060\ndue secondo\ntre terzo\n\u2060"));
  auto imagesShown = [&] {
    std::vector<const ReaderImage*> shown;
    for (std::size_t i = 0; i < body_.images().size(); ++i) shown.push_back(&body_.images().at(i));
    return shown;
  };
  const std::vector<const ReaderImage*> images = imagesShown();
  ASSERT_EQ(images.size(), 2u);

  body_.setHtmlPieces({first, "<p>altro <a href='https://b.it/x'>link</a> e</p><hr>", last});
  ASSERT_TRUE(shows("uno primo\n\u2060\naltro link e\n\uFFFC\ntre terzo\n\u2060"));
  EXPECT_EQ(imagesShown(), images);
  EXPECT_EQ(body_.get_children().size(), 1u);  // the rule; the body draws its images
  EXPECT_EQ(body_.linkAt(offsetOf("link") + 1), "https://b.it/x");
  EXPECT_EQ(body_.linkAt(offsetOf(" e")), "");
  EXPECT_EQ(body_.linkAt(offsetOf("terzo") + 1), "https://a.it/3");
  EXPECT_EQ(body_.linkAt(offsetOf("primo")), "https://a.it/1");
  clickAt(offsetOf("terzo") + 1);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://a.it/3"});

  // The first piece emptied, then the last one dropped: no line break is left over.
  body_.setHtmlPieces({"", "<p>solo</p>" + image, last});
  ASSERT_TRUE(shows("solo\n\u2060\ntre terzo\n\u2060"));
  ASSERT_EQ(body_.images().size(), 2u);
  EXPECT_TRUE(body_.get_children().empty());
  EXPECT_EQ(&body_.images().at(1), images[1]);
  body_.setHtmlPieces({"", "<p>solo</p>"});
  ASSERT_TRUE(shows("solo"));
  EXPECT_EQ(body_.images().size(), 0u);
  EXPECT_TRUE(body_.get_children().empty());
  EXPECT_EQ(body_.linkAt(0), "");
  body_.setHtmlPieces({"<p>ancora</p>", "<p>solo</p>"});
  ASSERT_TRUE(shows("ancora\nsolo"));
}

}  // namespace
}  // namespace orvane
