/*
 * Lays a type icon over an image canvas and lets the canvas's state decide whether the icon shows.
 * An absent source and a source without an icon address both give the canvas an empty address.
 * Changing the source updates the icon and the address but keeps the widgets and the state
 * handler.
 */
#include "core/ui/source_icon.h"

#include <cmath>

#include "core/ui/icons.h"

namespace orvane {

const char* sourceTypeIcon(const std::string& type) {
  if (type == "reddit") return icons::kForum;
  if (type == "mastodon") return icons::kGlobe;
  if (type == "youtube") return icons::kVideo;
  if (type == "hn") return icons::kBolt;
  if (type == "newsapi") return icons::kNewspaper;
  return icons::kRss;
}

namespace {

std::string iconAddress(const std::optional<ArticleSource>& source) {
  return source ? source->iconUrl.value_or("") : "";
}

const char* typeIconOf(const std::optional<ArticleSource>& source) {
  return sourceTypeIcon(source ? source->type : "rss");
}

}  // namespace

SourceIcon::SourceIcon(ImageLoader& loader, const std::optional<ArticleSource>& source, int radius)
    : canvas_(loader, iconAddress(source), ImageFit::cover) {
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  canvas_.get_style_context()->add_class("source-icon");
  canvas_.set_size_request(2 * radius, 2 * radius);
  canvas_.setCornerRadius(radius);
  // For a radius of 16 the canvas is 32 wide and the type icon lround(19.2) = 19 pixels.
  add(canvas_);
  setStateIcon(typeIcon_, typeIconOf(source), static_cast<int>(std::lround(1.2 * radius)),
               "source-icon-type");
  addStateOverlay(*this, typeIcon_);
  canvas_.show();
  auto showState = [this](ImageCanvas::State state) {
    typeIcon_.set_visible(state != ImageCanvas::State::loaded);
  };
  canvas_.signalStateChanged().connect(showState);
  // The signal reports later changes only, so the state the canvas already has is applied by hand.
  showState(canvas_.state());
}

void SourceIcon::setSource(const std::optional<ArticleSource>& source) {
  typeIcon_.set_from_icon_name(typeIconOf(source), Gtk::ICON_SIZE_BUTTON);
  canvas_.setUrl(iconAddress(source));
}

}  // namespace orvane
