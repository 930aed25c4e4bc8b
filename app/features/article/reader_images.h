// ReaderImages: the images of the reader's body. A block image is one character of the
// text (kBlockImageCharacter) on a line of its own, whose tag keeps the image's height above
// it; the body draws the image there itself. A small image in a line of text is a light
// widget without a window at an anchor. Either way an image off screen
// owns no window, no display-server resource and no pixels, so that an article costs
// what its images near the screen cost, however many it holds:
// - the images on screen (known at each frame) are asked for from the top, then the few
//   after and before them; the loader runs a few downloads at once;
// - an image farther away gives its pixels and its request back, and the pixels held
//   stay within one budget, the farthest going first;
// - the space an image takes comes from its size attributes, else its own size once it
//   is in (never enlarged past it, at the screen's scale), at most the column's width,
//   a block one a square at the tallest; until then 16:9 of the column for a block, a
//   square of a line in the text;
// - an image that fails shows its alternative text in one line, or takes no space.
// Images with an alternative text are read by screen readers as images of that name,
// as children of the body's accessible (reader_image_accessible.h).
#pragma once

#include <atk/atk.h>
#include <gtkmm/textview.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ui/image_loader.h"
#include "features/article/html_document.h"

namespace orvane {

// What a block image is in the text: a word joiner, which is neither shown nor read and
// leaves nothing visible in a copy of the text.
inline constexpr std::string_view kBlockImageCharacter = "\u2060";

struct ReaderImage {
  enum class State { waiting, loading, loaded, failed };

  // `inLine`: the anchor of an image in a line of text; none for a block.
  ReaderImage(std::shared_ptr<const int> base, int offset, HtmlImage image, int narrowing,
              Glib::RefPtr<Gtk::TextChildAnchor> inLine);
  ~ReaderImage();
  ReaderImage(const ReaderImage&) = delete;
  ReaderImage& operator=(const ReaderImage&) = delete;

  // Its character in the buffer: `offset` after where its piece's text starts, `base`.
  std::shared_ptr<const int> base;
  int offset;
  Glib::RefPtr<Gtk::TextChildAnchor> anchor;  // an inline one's
  HtmlImage source;
  int indent;   // how much narrower than the column its line is (quotes)
  bool inLine;  // in a line of text, drawn by its widget
  State state = State::waiting;
  // The space it takes, in logical pixels.
  int width = 0;
  int height = 0;
  double aspect = 0;     // height / width, once in
  int naturalWidth = 0;  // logical pixels, once known to be narrower than the column
  ImageSize asked;       // device pixels of the picture held or coming
  ImageTicket ticket;
  Cairo::RefPtr<Cairo::ImageSurface> picture;  // in memory, at the screen's scale
  std::size_t bytes = 0;
  Glib::RefPtr<Gtk::TextTag> heightTag;  // a block's
  Gtk::Widget* widget = nullptr;         // an inline one's
  std::shared_ptr<ReaderImage*> self;    // what its widget reaches it through
  AtkObject* accessible = nullptr;
};

class ReaderImages {
 public:
  // Pixels held at most, for every image of the body together.
  static constexpr std::size_t kBudgetBytes = 32 * 1024 * 1024;
  // Images asked for before they come on screen, on either side.
  static constexpr std::size_t kNear = 6;
  // Images that keep their pixels off screen, on either side.
  static constexpr std::size_t kKept = 24;

  ReaderImages(Gtk::TextView& view, ImageLoader& loader);
  ~ReaderImages();

  // A new image whose character is `offset` after `base`: a block one's line must take
  // heightTag(); an inline one gets its widget at `inLine` now.
  std::unique_ptr<ReaderImage> create(std::shared_ptr<const int> base, int offset,
                                      const HtmlImage& image, int indent,
                                      const Glib::RefPtr<Gtk::TextChildAnchor>& inLine = {});
  Glib::RefPtr<Gtk::TextTag> heightTag(ReaderImage& image);
  // Every image of the body, in the order of the text, after a change.
  void setOrder(std::vector<ReaderImage*> images);
  void setColumn(int width);
  // Draws the block images in the view's text window; `cr` in the widget's coordinates.
  void draw(const Cairo::RefPtr<Cairo::Context>& cr);
  // Paints `image` at (x, y) of `cr`: its picture, a light box while it comes, or its
  // alternative text once it failed.
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, const ReaderImage& image, double x, double y);
  // The images near the screen asked for and the far ones let go, soon.
  void scheduleUpdate();

  std::size_t size() const { return order_.size(); }
  const ReaderImage& at(std::size_t index) const { return *order_[index]; }
  std::size_t bytesHeld() const;
  // Held, and on their way for the requests running.
  std::size_t committedBytes() const;

  int accessibleCount() const { return static_cast<int>(named_.size()); }
  // A new reference.
  AtkObject* accessibleAt(int index);

 private:
  void update();
  void layOut(ReaderImage& image);
  // Whether its size attributes say all of the space it takes.
  static bool sizedByPage(const ReaderImage& image);
  ImageSize wantedBox(const ReaderImage& image) const;
  void request(ReaderImage& image);
  void onImage(ReaderImage& image, const Glib::RefPtr<Gdk::Pixbuf>& pixbuf);
  void release(ReaderImage& image);
  // Gives back pixels, the farthest from `centre` first, until the budget holds; the
  // images from `firstShown` to `lastShown` (offsets) are on screen and stay.
  void keepToBudget(int centre, int firstShown, int lastShown);
  // A line of the view's text, in pixels.
  int lineHeight();
  // Its alternative text as it shows once it failed.
  Glib::RefPtr<Pango::Layout> altLayout(const ReaderImage& image);
  int offsetOf(const ReaderImage& image) const;
  // The first image at or after `offset` in the text.
  std::size_t indexFrom(int offset) const;
  // The first image past the line at buffer height `y`.
  std::size_t indexPast(int y) const;
  std::size_t indexAt(int y) const;
  // The images from buffer height `top` to `bottom` that the view has laid out.
  std::pair<std::size_t, std::size_t> laidOutBetween(int top, int bottom) const;
  // The part of the text on screen, in buffer coordinates.
  std::pair<int, int> viewport() const;

  Gtk::TextView& view_;
  ImageLoader& loader_;
  int column_ = 0;
  std::vector<ReaderImage*> order_;
  std::vector<ReaderImage*> named_;  // those with an alternative text
  std::vector<ReaderImage*> live_;   // those holding pixels or a request
  // The images on screen at the last frame.
  std::size_t shownFirst_ = 0;
  std::size_t shownLast_ = 0;
  std::map<int, Glib::RefPtr<Gtk::TextTag>> heightTags_;
  sigc::connection queued_;
};

}  // namespace orvane
