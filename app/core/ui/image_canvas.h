// ImageCanvas: draws one image of the loader (image_loader.h) into its allocation,
// clipped to rounded corners, over its CSS background. It asks for the image at its
// size in device pixels once it is mapped and sized, again when the size or the scale
// factor changes (showing the previous image meanwhile), and moves its request ahead of
// the others once it is drawn, that is, on screen. The request ends with the widget;
// the loader outlives the widgets that use it. What it drew is kept as a surface like
// the window's, so that redrawing it (a scroll) is one copy.
#pragma once

#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include <string>

#include "core/ui/image_loader.h"

namespace orvane {

class ImageCanvas : public Gtk::DrawingArea {
 public:
  enum class State { loading, loaded, failed };

  // An empty address fails at once, without a request.
  ImageCanvas(ImageLoader& loader, std::string url, ImageFit fit);

  // Another image in the same place (a card shown for another article): the request for
  // the previous one ends, and the new one starts when the widget is mapped.
  void setUrl(std::string url);

  // In logical pixels; at least half the smaller side makes a circle or a pill.
  void setCornerRadius(double radius);

  State state() const { return state_; }
  const Glib::RefPtr<Gdk::Pixbuf>& image() const { return image_; }
  // The size of the image asked for last (device pixels).
  ImageSize requestedSize() const { return requested_; }
  sigc::signal<void(State)>& signalStateChanged() { return stateChanged_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_map() override;
  void on_style_updated() override;
  void on_unrealize() override;

 private:
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height);
  // The picture is made again on the next draw.
  void forgetPicture();
  void request(bool visible);
  void onImage(const Glib::RefPtr<Gdk::Pixbuf>& image);
  void setState(State state);

  ImageLoader& loader_;
  std::string url_;
  ImageFit fit_;
  double cornerRadius_ = 0;
  State state_ = State::loading;
  ImageSize requested_;
  ImageTicket ticket_;
  Glib::RefPtr<Gdk::Pixbuf> image_;
  // The background and the image as last drawn, at this size in logical pixels.
  Cairo::RefPtr<Cairo::Surface> picture_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  sigc::signal<void(State)> stateChanged_;
};

// Adds `child` over the canvas of `overlay`, centred, letting pointer events through.
// It is shown by the image's state only, also under show_all().
void addStateOverlay(Gtk::Overlay& overlay, Gtk::Widget& child);

// `image` set to the symbolic icon `name` at `pixels` logical pixels in the colour of
// the CSS class `styleClass`.
void setStateIcon(Gtk::Image& image, const char* name, int pixels, const char* styleClass);

}  // namespace orvane
