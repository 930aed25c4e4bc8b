#include "core/ui/article_image.h"

#include "core/ui/icons.h"

namespace orvane {

namespace {

constexpr int kFailedIconSize = 28;

}  // namespace

ArticleImage::ArticleImage(ImageLoader& loader, std::string address, std::optional<int> height,
                           ImageFit fit)
    : canvas_(loader, std::move(address), fit) {
  get_style_context()->add_class("article-image-box");
  canvas_.get_style_context()->add_class("article-image");
  canvas_.set_hexpand(true);
  canvas_.set_size_request(-1, height.value_or(-1));
  add(canvas_);
  // Shown by state only, also under show_all().
  ring_.set_no_show_all(true);
  add_overlay(ring_);
  failed_.set_from_icon_name(icons::kImageOff, Gtk::ICON_SIZE_BUTTON);
  failed_.set_pixel_size(kFailedIconSize);
  failed_.set_halign(Gtk::ALIGN_CENTER);
  failed_.set_valign(Gtk::ALIGN_CENTER);
  failed_.get_style_context()->add_class("secondary-text");
  failed_.set_no_show_all(true);
  add_overlay(failed_);
  set_overlay_pass_through(ring_, true);
  set_overlay_pass_through(failed_, true);
  canvas_.show();
  canvas_.signalStateChanged().connect([this](ImageCanvas::State state) { showState(state); });
  showState(canvas_.state());
}

void ArticleImage::showState(ImageCanvas::State state) {
  ring_.set_visible(state == ImageCanvas::State::loading);
  failed_.set_visible(state == ImageCanvas::State::failed);
}

}  // namespace orvane
