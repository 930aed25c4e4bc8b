// SourceIcon: a source's badge, a filled circle of the given radius in the primary-
// container colour holding the source's icon image (2 × radius, clipped to the circle)
// or, without one or when it fails to load, the icon of the source's type
// (sourceTypeIcon, 1.2 × radius, in the on-container colour). No source: the RSS icon.
#pragma once

#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include <optional>
#include <string>

#include "core/models/article.h"
#include "core/ui/image_canvas.h"

namespace orvane {

// The icon name for a source type code ("reddit", "mastodon", "youtube", "hn",
// "newsapi"; any other code: the RSS feed).
const char* sourceTypeIcon(const std::string& type);

class SourceIcon : public Gtk::Overlay {
 public:
  SourceIcon(ImageLoader& loader, const std::optional<ArticleSource>& source, int radius);

  // The icon of another source (a card shown for another article).
  void setSource(const std::optional<ArticleSource>& source);

  ImageCanvas::State state() const { return canvas_.state(); }
  ImageCanvas& canvas() { return canvas_; }
  // The type icon, shown while there is no image.
  Gtk::Image& typeIcon() { return typeIcon_; }

 private:
  ImageCanvas canvas_;
  Gtk::Image typeIcon_;
};

}  // namespace orvane
