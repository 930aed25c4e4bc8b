/*
 * Works out how much room each image of the article body takes, when its picture is loaded or let
 * go, and how it is painted. `create` makes the images, which their caller owns; `setOrder` then
 * lends them in text order and `setColumn` gives the width. `draw` records which ones are on
 * screen, and a change there queues `update`, which sends requests and gives back distant
 * pictures. A picture returns through `onImage`, which lays the image out again and queues another
 * update. No loading starts before a frame has recorded a range.
 */
#include "features/article/reader_images.h"

#include <gdk/gdk.h>
#include <glibmm/main.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "core/ui/accessible.h"
#include "features/article/image_sources.h"
#include "features/article/reader_image_accessible.h"

namespace orvane {
namespace {

// An inline image's widget: no window, the size of its image, painted by the images.
class InlineImageView : public Gtk::Widget {
 public:
  // The widget belongs to the text view and may outlive its image. It therefore holds a shared
  // cell that the image's destructor sets to null; from then on it asks for no space and paints
  // nothing.
  InlineImageView(ReaderImages& images, std::shared_ptr<ReaderImage*> image)
      : images_(images), image_(std::move(image)) {
    set_has_window(false);
    hideFromScreenReaders(*this);
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_CONSTANT_SIZE;
  }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    minimum = natural = *image_ ? (*image_)->width : 0;
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    minimum = natural = *image_ ? (*image_)->height : 0;
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (*image_) images_.paint(cr, **image_, 0, 0);
    return true;
  }

 private:
  ReaderImages& images_;
  std::shared_ptr<ReaderImage*> image_;
};

// A theme without the named colour gives a mid grey, so `fallbackAlpha` counts just in that case.
Gdk::RGBA styleColour(Gtk::Widget& widget, const char* name, double fallbackAlpha) {
  Gdk::RGBA colour;
  if (!widget.get_style_context()->lookup_color(name, colour))
    colour.set_rgba(0.5, 0.5, 0.5, fallbackAlpha);
  return colour;
}

}  // namespace

// The flag `inLine` is set from the member `anchor`, which is declared before it and so already
// filled; the parameter of the same name has been moved from by then.
ReaderImage::ReaderImage(std::shared_ptr<const int> start, int at, HtmlImage image, int narrowing,
                         Glib::RefPtr<Gtk::TextChildAnchor> inLine)
    : base(std::move(start)),
      offset(at),
      anchor(std::move(inLine)),
      source(std::move(image)),
      indent(narrowing),
      inLine(anchor),
      self(std::make_shared<ReaderImage*>(this)) {}

ReaderImage::~ReaderImage() {
  *self = nullptr;
  // A screen reader may still hold a reference to this object, so it is detached from its parent
  // and just the image's own reference is dropped.
  if (accessible) {
    atk_object_set_parent(accessible, nullptr);
    g_object_unref(accessible);
  }
}

ReaderImages::ReaderImages(Gtk::TextView& view, ImageLoader& loader)
    : view_(view), loader_(loader) {
  setAccessibleImages(GTK_WIDGET(view_.gobj()), this);
  // Sizes are kept in logical pixels and stay as they are, but pictures are asked for in device
  // pixels and may be needed anew.
  view_.property_scale_factor().signal_changed().connect([this] { scheduleUpdate(); });
}

ReaderImages::~ReaderImages() {
  // The idle callback captures `this`, so it must not run after the destructor.
  queued_.disconnect();
  // The view's object may be gone before its members.
  if (GtkTextView* view = view_.gobj()) setAccessibleImages(GTK_WIDGET(view), nullptr);
}

std::unique_ptr<ReaderImage> ReaderImages::create(
    std::shared_ptr<const int> base, int offset, const HtmlImage& source, int indent,
    const Glib::RefPtr<Gtk::TextChildAnchor>& inLine) {
  auto image = std::make_unique<ReaderImage>(std::move(base), offset, source, indent, inLine);
  // Gives the image its size before the widget is measured, or before the caller asks for the tag
  // of its height.
  layOut(*image);
  if (inLine) {
    image->widget = Gtk::manage(new InlineImageView(*this, image->self));
    image->widget->show();
    view_.add_child_at_anchor(*image->widget, inLine);
  }
  return image;
}

// Images of equal height share one tag, so the tag table grows with the number of distinct
// heights. The image remembers its tag so that `layOut` can take it off later.
Glib::RefPtr<Gtk::TextTag> ReaderImages::heightTag(ReaderImage& image) {
  auto& tag = heightTags_[image.height];
  if (!tag) {
    // One character on a line of its own, centred, with the image's height above it.
    tag = Gtk::TextTag::create();
    Pango::FontDescription tiny;
    // An absolute size of one unit, so the character itself adds next to nothing to the height
    // kept above it.
    tiny.set_absolute_size(PANGO_SCALE);
    tag->property_font_desc() = tiny;
    tag->property_pixels_above_lines() = image.height;
    tag->property_pixels_inside_wrap() = 0;
    tag->property_justification() = Gtk::JUSTIFY_CENTER;
    tag->property_foreground_rgba() = Gdk::RGBA("rgba(0,0,0,0)");
    view_.get_buffer()->get_tag_table()->add(tag);
  }
  image.heightTag = tag;
  return tag;
}

// The list must be in text order, as `indexFrom` searches it by halves. It holds borrowed
// pointers, so it has to be set again before any image in it is used after being destroyed.
void ReaderImages::setOrder(std::vector<ReaderImage*> images) {
  order_ = std::move(images);
  shownFirst_ = shownLast_ = 0;  // known again at the next frame
  const std::unordered_set<ReaderImage*> present(order_.begin(), order_.end());
  // Compares pointers without following them, so an image destroyed before this call does no harm
  // here.
  std::erase_if(live_, [&](ReaderImage* image) { return !present.contains(image); });
  named_.clear();
  for (ReaderImage* image : order_)
    if (!image->source.alt.empty()) named_.push_back(image);
  scheduleUpdate();
}

void ReaderImages::setColumn(int width) {
  if (width == column_) return;
  column_ = width;
  for (ReaderImage* image : order_) layOut(*image);
  scheduleUpdate();  // their pictures at the new size
}

int ReaderImages::lineHeight() {
  int width = 0, height = 0;
  view_.create_pango_layout("Ag")->get_pixel_size(width, height);
  return height;
}

// Used both to measure the text in `layOut` and to paint it, so the space kept matches what is
// drawn.
Glib::RefPtr<Pango::Layout> ReaderImages::altLayout(const ReaderImage& image) {
  auto layout = view_.create_pango_layout(image.source.alt);
  Pango::FontDescription italic = view_.get_pango_context()->get_font_description();
  italic.set_style(Pango::STYLE_ITALIC);
  layout->set_font_description(italic);
  return layout;
}

// Turns what is known so far into a size in logical pixels. It runs again when the column changes,
// a picture arrives or a load fails, and passes the new size to the view if it differs.
void ReaderImages::layOut(ReaderImage& image) {
  const int column = std::max(1, column_ - image.indent);
  const HtmlImage& source = image.source;
  int width = column, height = 0;
  if (image.state == ReaderImage::State::failed) {
    // Its text in one line: the column's width for a block, its own in a line of text.
    width = height = 0;
    // With no alternative text both sides stay 0, and `draw`, `paint` and `request` then pass the
    // image over.
    if (!source.alt.empty()) {
      int textWidth = 0;
      altLayout(image)->get_pixel_size(textWidth, height);
      width = image.inLine ? std::min(textWidth, column) : column;
    }
  } else if (image.inLine) {
    // The proportions of the picture itself win over those of the attributes; with neither, the
    // image counts as square.
    const double aspect = image.aspect > 0 ? image.aspect
                          : source.width > 0 && source.height > 0
                              ? static_cast<double>(source.height) / source.width
                              : 1;
    // A height alone gives the width through the proportions: height 20 with an aspect of 0.5
    // makes 40 wide.
    if (source.height > 0) {
      height = source.height;
      width = source.width > 0 ? source.width : static_cast<int>(std::lround(height / aspect));
    } else if (source.width > 0 || image.naturalWidth > 0 || image.aspect > 0) {
      width =
          source.width > 0 ? source.width : (image.naturalWidth > 0 ? image.naturalWidth : column);
      height = static_cast<int>(std::lround(width * aspect));
    } else {
      // Until its size is known, a square of a line.
      width = height = lineHeight();
    }
    // Both sides shrink together: 600 by 300 in a column of 400 becomes 400 by 200.
    if (width > column) {
      height = static_cast<int>(std::lround(1.0 * height * column / width));
      width = column;
    }
    width = std::max(1, width);
    height = std::max(1, height);
  } else {
    double aspect = image.aspect;
    if (aspect <= 0)
      aspect = source.width > 0 && source.height > 0
                   ? static_cast<double>(source.height) / source.width
                   : 9.0 / 16;
    const int own = image.naturalWidth > 0 ? image.naturalWidth : source.width;
    // Narrower images keep their own width. Without one the column is filled: 640 wide at 9:16
    // gives a height of 360.
    if (own > 0) width = std::min(own, column);
    height = std::max(1, static_cast<int>(std::lround(width * aspect)));
    // Example: a picture 500 wide with an aspect of 2 would be 1000 tall in a column of 600, so it
    // becomes 300 by 600.
    if (height > column) {
      height = column;
      width = std::max(1, static_cast<int>(std::lround(column / aspect)));
    }
  }
  const bool resized = width != image.width || height != image.height;
  const bool heightChanged = height != image.height;
  image.width = width;
  image.height = height;
  if (!resized) return;
  if (image.inLine) {
    // The view lays the line out again itself once the widget asks for a new size. A deleted
    // anchor no longer has a place in the text.
    if (image.widget && !image.anchor->get_deleted()) image.widget->queue_resize();
    return;
  }
  // Placed already: its line takes the tag of its new height.
  if (heightChanged && image.heightTag) {
    auto buffer = view_.get_buffer();
    auto start = buffer->get_iter_at_offset(offsetOf(image));
    auto end = start;
    end.forward_char();
    // The old tag goes first, because `heightTag` overwrites the image's record of it, and two
    // height tags on one character would compete.
    buffer->remove_tag(image.heightTag, start, end);
    buffer->apply_tag(heightTag(image), start, end);
  }
  view_.queue_draw();
}

// One attribute is enough in a line of text, where `layOut` derives the other side. A block needs
// both, since its height comes from the proportions.
bool ReaderImages::sizedByPage(const ReaderImage& image) {
  const HtmlImage& source = image.source;
  return image.inLine ? source.width > 0 || source.height > 0
                      : source.width > 0 && source.height > 0;
}

// The size to ask the loader for, in device pixels. With nothing known, a column of 640, an indent
// of 40 and a scale of 2, it is 1200 by 1200.
ImageSize ReaderImages::wantedBox(const ReaderImage& image) const {
  const int scale = view_.get_scale_factor();
  if (sizedByPage(image) || image.naturalWidth > 0 || image.aspect > 0)
    return {image.width * scale, image.height * scale};
  // Its own size is still to be learnt: as large as the column allows.
  const int column = std::max(1, column_ - image.indent) * scale;
  return {column, column};
}

void ReaderImages::request(ReaderImage& image) {
  if (image.state == ReaderImage::State::failed || image.width <= 0 || image.height <= 0) return;
  const ImageSize box = wantedBox(image);
  // Makes repeated updates cheap: an image that already has, or awaits, a picture for this box is
  // left alone.
  if (box == image.asked && (image.picture || image.ticket.pending())) return;
  if (image.ticket.pending()) return;  // the new size is asked for once this one is in
  const int scale = view_.get_scale_factor();
  const ChosenImage chosen = chooseImage(image.source, box.width, scale);
  // Sized by its attributes, as a page shows it; else never past its own size.
  const double maxScale = sizedByPage(image) ? 0 : scale / chosen.density;
  image.asked = box;
  if (image.state == ReaderImage::State::waiting) image.state = ReaderImage::State::loading;
  // An image enters the list once, however often it is requested, so its bytes are not counted
  // twice.
  if (std::find(live_.begin(), live_.end(), &image) == live_.end()) live_.push_back(&image);
  ReaderImage* target = &image;
  image.ticket = loader_.load(
      ImageRequest{chosen.url, box, ImageFit::contain, maxScale, false},
      [this, target](Glib::RefPtr<Gdk::Pixbuf> pixbuf) { onImage(*target, pixbuf); }, false);
}

void ReaderImages::onImage(ReaderImage& image, const Glib::RefPtr<Gdk::Pixbuf>& pixbuf) {
  if (!pixbuf) {
    // A picture in hand stays (another size of it failed).
    if (image.picture) return;
    // The state is set before `layOut`, which reads it to switch to the size of the alternative
    // text. A failed image is not requested again.
    image.state = ReaderImage::State::failed;
    image.asked = {};
    std::erase(live_, &image);
    layOut(image);
    scheduleUpdate();
    return;
  }
  const int scale = view_.get_scale_factor();
  const int width = pixbuf->get_width(), height = pixbuf->get_height();
  // Example for the test below: asked for 1200 by 1200 at scale 2, a picture of 500 by 300 has a
  // natural width of 250. The margin of one pixel allows for rounding.
  image.aspect = static_cast<double>(height) / width;
  // Smaller than asked for on both sides: that is its own size.
  if (width < image.asked.width - 1 && height < image.asked.height - 1)
    image.naturalWidth = std::max(1, static_cast<int>(std::lround(1.0 * width / scale)));
  // The GDK call returns a new reference, and `true` tells the wrapper to take it over instead of
  // adding another, which would leak the surface.
  image.picture = Cairo::RefPtr<Cairo::ImageSurface>(new Cairo::ImageSurface(
      gdk_cairo_surface_create_from_pixbuf(pixbuf->gobj(), scale, nullptr), true));
  // The memory really used, row padding included, rather than width times height.
  image.bytes = static_cast<std::size_t>(image.picture->get_stride()) *
                static_cast<std::size_t>(image.picture->get_height());
  image.state = ReaderImage::State::loaded;
  layOut(image);
  // The box shrinks once the proportions are known, say from 1200 by 1200 to 1200 by 600.
  // Recording the new one keeps the next update from loading the same picture again.
  image.asked = wantedBox(image);
  if (image.widget && !image.anchor->get_deleted()) image.widget->queue_draw();
  view_.queue_draw();
  scheduleUpdate();
}

// The size and proportions learnt are kept, so the text does not move and the next request asks
// for the right box. Callers take the image out of `live_` themselves.
void ReaderImages::release(ReaderImage& image) {
  image.ticket.reset();
  image.picture.clear();
  image.bytes = 0;
  image.asked = {};
  if (image.state != ReaderImage::State::failed) image.state = ReaderImage::State::waiting;
}

std::size_t ReaderImages::bytesHeld() const {
  std::size_t bytes = 0;
  for (const ReaderImage* image : live_) bytes += image->bytes;
  return bytes;
}

void ReaderImages::keepToBudget(int centre, int firstShown, int lastShown) {
  std::size_t held = bytesHeld();
  if (held <= kBudgetBytes) return;
  // The farthest first; those on screen stay whatever they weigh.
  std::vector<std::pair<int, ReaderImage*>> byDistance;
  for (ReaderImage* image : live_) {
    const int offset = offsetOf(*image);
    if (offset < firstShown || offset > lastShown)
      byDistance.emplace_back(std::abs(offset - centre), image);
  }
  std::sort(byDistance.begin(), byDistance.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  // Example: with 40 MiB held and the farthest weighing 5 and then 4, both go, leaving 31.
  // Removing from `live_` is fine here because the loop walks a separate list.
  for (auto& [distance, image] : byDistance) {
    if (held <= kBudgetBytes) break;
    // Read before `release`, which sets it to 0.
    held -= image->bytes;
    release(*image);
    std::erase(live_, image);
  }
}

int ReaderImages::offsetOf(const ReaderImage& image) const {
  // Worked out afresh at each call, since images sharing a base all move when the number behind it
  // changes.
  return *image.base + image.offset;
}

// A binary search that relies on ascending offsets; it gives `size()` when no image follows.
std::size_t ReaderImages::indexFrom(int offset) const {
  auto found = std::partition_point(order_.begin(), order_.end(), [&](const ReaderImage* image) {
    return offsetOf(*image) < offset;
  });
  return static_cast<std::size_t>(found - order_.begin());
}

std::size_t ReaderImages::indexAt(int y) const {
  Gtk::TextIter line;
  int top = 0;
  view_.get_line_at_y(line, y, top);
  return indexFrom(line.get_offset());
}

std::size_t ReaderImages::indexPast(int y) const {
  Gtk::TextIter line;
  int top = 0;
  view_.get_line_at_y(line, y, top);
  // Skipped at a line's end, where the call would jump to the end of the next line. In a line
  // ending at offset 15, the search then starts at 16, past its images.
  if (!line.ends_line()) line.forward_to_line_end();
  return indexFrom(line.get_offset() + 1);
}

std::pair<std::size_t, std::size_t> ReaderImages::laidOutBetween(int top, int bottom) const {
  const std::size_t first = indexAt(top), last = indexPast(bottom);
  // Lines not laid out yet have no height: the view has not shown them, whatever their
  // place by the heights known so far.
  auto buffer = view_.get_buffer();
  // The range is half open, from `first` up to but not including `end`, and is empty when the two
  // are equal.
  std::size_t end = first;
  for (; end < last; ++end) {
    int lineTop = 0, lineHeight = 0;
    view_.get_line_yrange(buffer->get_iter_at_offset(offsetOf(*order_[end])), lineTop, lineHeight);
    if (lineHeight <= 0 || lineTop >= bottom) break;
  }
  return {first, end};
}

std::pair<int, int> ReaderImages::viewport() const {
  Gdk::Rectangle visible;
  view_.get_visible_rect(visible);
  int top = visible.get_y(), bottom = visible.get_y() + visible.get_height();
  // Inside a scrolled column, the part of the view the column shows.
  if (auto* scroller = const_cast<Gtk::TextView&>(view_).get_ancestor(GTK_TYPE_SCROLLED_WINDOW)) {
    int x = 0, y = 0;
    // Puts the scroller's top edge into the view's coordinates. With 0 to 800 visible in the view
    // and a scroller 500 tall starting at 200, the result is 200 to 700.
    if (scroller->translate_coordinates(const_cast<Gtk::TextView&>(view_), 0, 0, x, y)) {
      int bufferX = 0, bufferTop = 0;
      view_.window_to_buffer_coords(Gtk::TEXT_WINDOW_WIDGET, x, y, bufferX, bufferTop);
      top = std::max(top, bufferTop);
      bottom = std::min(bottom, bufferTop + scroller->get_allocated_height());
    }
  }
  // A view scrolled wholly out of the column gives an empty range, not a reversed one.
  return {top, std::max(top, bottom)};
}

void ReaderImages::scheduleUpdate() {
  // Calls made before the idle callback runs are merged into one update.
  if (queued_.connected()) return;
  // After the layout the view does before drawing, before the frame.
  queued_ = Glib::signal_idle().connect(
      [this] {
        update();
        // Ends the idle source after one run, which lets `scheduleUpdate` queue the next.
        return false;
      },
      GDK_PRIORITY_REDRAW - 1);
}

void ReaderImages::update() {
  // Nothing is known to be on screen until `draw` has run after `setOrder`.
  if (order_.empty() || shownFirst_ >= shownLast_) return;
  const std::size_t count = order_.size();
  const std::size_t shownLast = std::min(shownLast_, count);
  const std::size_t shownFirst = std::min(shownFirst_, shownLast);
  // With 100 images and 30 to 32 on screen, those from 6 to 56 keep their pictures. The comparison
  // comes first because an unsigned subtraction would wrap round near the start.
  const std::size_t keptFirst = shownFirst > kKept ? shownFirst - kKept : 0;
  const std::size_t keptLast = std::min(count, shownLast + kKept);
  const int firstKept = offsetOf(*order_[keptFirst]);
  const int lastKept = offsetOf(*order_[keptLast - 1]);
  // The list is not in text order and holds no indexes, so the bounds are compared as offsets.
  std::erase_if(live_, [&](ReaderImage* image) {
    const int offset = offsetOf(*image);
    if (offset >= firstKept && offset <= lastKept) return false;
    release(*image);
    return true;
  });
  // From the top down: the first ones take the free downloads at once; then shown from
  // the bottom up, as the loader serves the request shown last first among the rest.
  for (std::size_t i = shownFirst; i < shownLast; ++i) request(*order_[i]);
  for (std::size_t i = shownLast; i-- > shownFirst;) order_[i]->ticket.setVisible(true);
  // Runs before anything is asked for ahead, so that room freed here can be used below.
  keepToBudget(offsetOf(*order_[(shownFirst + shownLast) / 2]), offsetOf(*order_[shownFirst]),
               offsetOf(*order_[shownLast - 1]));
  // Those just off screen while the budget has room for them, pictures coming included:
  // what is asked for ahead never pushes out what is held.
  auto ahead = [&](std::size_t index) {
    ReaderImage& image = *order_[index];
    // An image that is held or on its way is already counted in `committedBytes`, and a failed one
    // needs no room.
    if (!image.picture && !image.ticket.pending() && image.state != ReaderImage::State::failed) {
      const ImageSize box = wantedBox(image);
      // Four bytes a pixel: a box of 1200 by 1200 weighs 5,760,000 bytes, so five of them fit the
      // budget. Returning false ends the search on that side.
      const std::size_t weight = static_cast<std::size_t>(box.width) * box.height * 4;
      if (committedBytes() + weight > kBudgetBytes) return false;
    }
    request(image);
    return true;
  };
  for (std::size_t i = shownLast; i < std::min(count, shownLast + kNear); ++i)
    if (!ahead(i)) break;
  // `i` stays one above the index used, so the unsigned counter never passes below zero.
  for (std::size_t i = shownFirst, last = shownFirst > kNear ? shownFirst - kNear : 0; i > last;
       --i)
    if (!ahead(i - 1)) break;
}

std::size_t ReaderImages::committedBytes() const {
  std::size_t bytes = 0;
  // A picture held counts with its real bytes, even if another size is on its way; a first request
  // counts with the box it asked for.
  for (const ReaderImage* image : live_) {
    if (image->picture)
      bytes += image->bytes;
    else if (image->ticket.pending())
      bytes += static_cast<std::size_t>(image->asked.width) * image->asked.height * 4;
  }
  return bytes;
}

void ReaderImages::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (order_.empty()) return;
  // What the viewport shows is laid out by now (the view drew it): its images are the
  // ones on screen.
  const auto [top, bottom] = viewport();
  const auto [shownFirst, shownLast] = laidOutBetween(top, bottom);
  // A frame that shows the same images queues nothing, so redrawing alone does not keep updates
  // running.
  if (shownFirst != shownFirst_ || shownLast != shownLast_) {
    shownFirst_ = shownFirst;
    shownLast_ = shownLast;
    scheduleUpdate();
  }
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cr->get_clip_extents(x1, y1, x2, y2);
  int bufferX = 0, clipTop = 0, clipBottom = 0;
  view_.window_to_buffer_coords(Gtk::TEXT_WINDOW_WIDGET, static_cast<int>(x1), static_cast<int>(y1),
                                bufferX, clipTop);
  view_.window_to_buffer_coords(Gtk::TEXT_WINDOW_WIDGET, static_cast<int>(x2),
                                static_cast<int>(std::ceil(y2)), bufferX, clipBottom);
  auto buffer = view_.get_buffer();
  // A second range, from the area being redrawn: it may be smaller than the viewport and must not
  // stand in for what is on screen.
  const auto [first, last] = laidOutBetween(clipTop, clipBottom);
  for (std::size_t i = first; i < last; ++i) {
    const ReaderImage& image = *order_[i];
    // Images in a line of text are painted by their own widgets.
    if (image.inLine || image.width <= 0 || image.height <= 0) continue;
    const auto place = buffer->get_iter_at_offset(offsetOf(image));
    int lineTop = 0, lineHeight = 0;
    view_.get_line_yrange(place, lineTop, lineHeight);
    Gdk::Rectangle character;
    view_.get_iter_location(place, character);
    // The character is centred by its tag, so its middle is the middle of the line: at 320, an
    // image 500 wide starts at 70. Its top is the line's top, where the tag keeps the space.
    const double centre = character.get_x() + character.get_width() / 2.0;
    int x = 0, y = 0;
    view_.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET,
                                  static_cast<int>(std::lround(centre - image.width / 2.0)),
                                  lineTop, x, y);
    paint(cr, image, x, y);
  }
}

void ReaderImages::paint(const Cairo::RefPtr<Cairo::Context>& cr, const ReaderImage& image,
                         double x, double y) {
  if (image.width <= 0 || image.height <= 0) return;
  cr->save();
  cr->rectangle(x, y, image.width, image.height);
  cr->clip();
  if (image.picture) {
    // A picture of another size (a resize, until the new one is in) is scaled to fit.
    // Made for the screen's scale when it came, which may have changed since.
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(image.picture->cobj(), &scaleX, &scaleY);
    const double width = image.picture->get_width() / scaleX;
    const double height = image.picture->get_height() / scaleY;
    cr->translate(x, y);
    // Example: a surface of 600 by 300 at device scale 2 measures 300 by 150, and in a box of 400
    // by 200 it is drawn 4/3 as large.
    cr->scale(image.width / width, image.height / height);
    cr->set_source(image.picture, 0, 0);
    cr->paint();
  } else if (image.state == ReaderImage::State::failed) {
    auto layout = altLayout(image);
    layout->set_width(image.width * PANGO_SCALE);
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    layout->set_alignment(image.inLine ? Pango::ALIGN_LEFT : Pango::ALIGN_CENTER);
    Gdk::Cairo::set_source_rgba(cr, styleColour(view_, "orvane_on_surface_variant", 1));
    cr->move_to(x, y);
    layout->show_in_cairo_context(cr);
  } else {
    Gdk::Cairo::set_source_rgba(cr, styleColour(view_, "orvane_surface_container", 0.2));
    // Fills just the image's rectangle, as the clip is still set.
    cr->paint();
  }
  cr->restore();
}

// `index` must be below `accessibleCount()`, which `bodyChild` checks. The object is made at the
// first call and kept by the image, so later calls return the same one.
AtkObject* ReaderImages::accessibleAt(int index) {
  ReaderImage& image = *named_[static_cast<std::size_t>(index)];
  if (!image.accessible)
    image.accessible =
        newImageAccessible(image.source.alt, gtk_widget_get_accessible(GTK_WIDGET(view_.gobj())));
  return ATK_OBJECT(g_object_ref(image.accessible));
}

}  // namespace orvane
