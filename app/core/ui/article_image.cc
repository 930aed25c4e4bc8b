/*
 * Stacks a progress ring and a failure icon over an image canvas and shows at most one of them,
 * following the canvas's state.
 */
#include "core/ui/article_image.h"

#include "core/ui/icons.h"

namespace orvane {

namespace {

constexpr int kFailedIconSize = 28;

}  // namespace

ArticleImage::ArticleImage(ImageLoader& loader, std::string address, std::optional<int> height,
                           ImageFit fit)
    : canvas_(loader, std::move(address), fit) {
  canvas_.get_style_context()->add_class("article-image");
  canvas_.set_hexpand(true);
  // -1 sets no minimum, so without a height the parent decides.
  canvas_.set_size_request(-1, height.value_or(-1));
  add(canvas_);
  addStateOverlay(*this, ring_);
  setStateIcon(failed_, icons::kImageOff, kFailedIconSize, "secondary-text");
  addStateOverlay(*this, failed_);
  canvas_.show();
  canvas_.signalStateChanged().connect([this](ImageCanvas::State state) { showState(state); });
  // The signal reports only later changes, so the present state is applied here once.
  showState(canvas_.state());
}

void ArticleImage::showState(ImageCanvas::State state) {
  ring_.set_visible(state == ImageCanvas::State::loading);
  failed_.set_visible(state == ImageCanvas::State::failed);
}

}  // namespace orvane
