// ArticleImage: an image from the network, as wide as the space given and of the given
// height (none: the height the parent gives). While it loads, a box in the surface-
// container colour with a small progress ring in its centre; when it fails, the same box
// with a crossed-out image in a muted colour. Image failures show no message.
#pragma once

#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include <optional>
#include <string>

#include "core/ui/image_canvas.h"
#include "core/ui/progress_ring.h"

namespace orvane {

class ArticleImage : public Gtk::Overlay {
 public:
  ArticleImage(ImageLoader& loader, std::string address, std::optional<int> height = std::nullopt,
               ImageFit fit = ImageFit::cover);

  void setAddress(std::string address) { canvas_.setUrl(std::move(address)); }
  void setCornerRadius(double radius) { canvas_.setCornerRadius(radius); }
  ImageCanvas::State state() const { return canvas_.state(); }
  ImageCanvas& canvas() { return canvas_; }

 private:
  void showState(ImageCanvas::State state);

  ImageCanvas canvas_;
  ProgressRing ring_{20};
  Gtk::Image failed_;
};

}  // namespace orvane
