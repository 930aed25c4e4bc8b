#include "core/ui/image_canvas.h"

#include <gdkmm/general.h>

#include <algorithm>
#include <cmath>

#include "core/ui/accessible.h"

namespace orvane {

ImageCanvas::ImageCanvas(ImageLoader& loader, std::string url, ImageFit fit)
    : loader_(loader), url_(std::move(url)), fit_(fit) {
  if (url_.empty()) state_ = State::failed;
  property_scale_factor().signal_changed().connect([this] {
    forgetPicture();
    if (get_mapped()) request(false);
  });
}

void ImageCanvas::setUrl(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  ticket_.reset();
  image_.reset();
  requested_ = {};
  setState(url_.empty() ? State::failed : State::loading);
  forgetPicture();
  if (get_mapped()) request(false);
}

void ImageCanvas::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  forgetPicture();
}

void ImageCanvas::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  if (get_mapped()) request(false);
}

void ImageCanvas::on_map() {
  Gtk::DrawingArea::on_map();
  request(false);
}

void ImageCanvas::request(bool visible) {
  if (url_.empty()) return;
  // A size that changes while a request runs (a window being resized) is asked for once
  // the answer is in, from the downloaded bytes, instead of restarting the download.
  if (ticket_.pending()) {
    if (visible) ticket_.setVisible(true);
    return;
  }
  int scale = get_scale_factor();
  ImageSize wanted{get_allocated_width() * scale, get_allocated_height() * scale};
  if (wanted.width <= 1 || wanted.height <= 1 || wanted == requested_) return;
  requested_ = wanted;
  // The answer may come at once, before load returns.
  ticket_ = loader_.load(
      ImageRequest{url_, wanted, fit_}, [this](Glib::RefPtr<Gdk::Pixbuf> image) { onImage(image); },
      visible);
}

void ImageCanvas::onImage(const Glib::RefPtr<Gdk::Pixbuf>& image) {
  image_ = image;
  setState(image ? State::loaded : State::failed);
  forgetPicture();
  if (image && get_mapped()) request(false);
}

void ImageCanvas::setState(State state) {
  if (state == state_) return;
  state_ = state;
  stateChanged_.emit(state);
}

bool ImageCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  request(true);
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  if (width <= 0 || height <= 0) return true;
  // Made once for each image and size, as a surface like the window's (on the display
  // server's side with X11): the frames of a scroll then copy it instead of scaling,
  // clipping and sending the image again.
  if (!picture_ || pictureWidth_ != width || pictureHeight_ != height) {
    picture_ = Cairo::Surface::create(cr->get_target(), Cairo::CONTENT_COLOR_ALPHA, width, height);
    pictureWidth_ = width;
    pictureHeight_ = height;
    paint(Cairo::Context::create(picture_), width, height);
  }
  cr->set_source(picture_, 0, 0);
  cr->paint();
  return true;
}

void ImageCanvas::paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
  const double radius = std::min(cornerRadius_, std::min(width, height) / 2);
  if (radius > 0) {
    cr->begin_new_sub_path();
    cr->arc(width - radius, radius, radius, -M_PI / 2, 0);
    cr->arc(width - radius, height - radius, radius, 0, M_PI / 2);
    cr->arc(radius, height - radius, radius, M_PI / 2, M_PI);
    cr->arc(radius, radius, radius, M_PI, 3 * M_PI / 2);
    cr->close_path();
    cr->clip();
  }
  get_style_context()->render_background(cr, 0, 0, width, height);
  if (!image_) return;
  // The image is made at the device size: drawn one image pixel per device pixel,
  // unless the widget has changed size since it was asked for.
  const double scale = get_scale_factor();
  const double pixelWidth = image_->get_width();
  const double pixelHeight = image_->get_height();
  double fitX = width * scale / pixelWidth;
  double fitY = height * scale / pixelHeight;
  double factor = fit_ == ImageFit::cover ? std::max(fitX, fitY) : std::min(fitX, fitY);
  cr->translate(width / 2, height / 2);
  cr->scale(factor / scale, factor / scale);
  Gdk::Cairo::set_source_pixbuf(cr, image_, -pixelWidth / 2, -pixelHeight / 2);
  cr->paint();
}

void ImageCanvas::forgetPicture() {
  picture_.clear();
  queue_draw();
}

void ImageCanvas::on_style_updated() {
  Gtk::DrawingArea::on_style_updated();
  forgetPicture();
}

void ImageCanvas::on_unrealize() {
  picture_.clear();  // made for the window's display
  Gtk::DrawingArea::on_unrealize();
}

void addStateOverlay(Gtk::Overlay& overlay, Gtk::Widget& child) {
  child.set_halign(Gtk::ALIGN_CENTER);
  child.set_valign(Gtk::ALIGN_CENTER);
  child.set_no_show_all(true);
  overlay.add_overlay(child);
  overlay.set_overlay_pass_through(child, true);
}

void setStateIcon(Gtk::Image& image, const char* name, int pixels, const char* styleClass) {
  image.set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image.set_pixel_size(pixels);
  image.get_style_context()->add_class(styleClass);
  hideFromScreenReaders(image);
}

}  // namespace orvane
