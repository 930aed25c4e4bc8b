// What the service found at an address, in a card: the source's badge (its icon image,
// or the icon of its type), its name on at most two lines, its type and site, and under
// "Ultimi articoli" the first three recent titles with their ages. Named
// "add_source_preview", the sample lines "add_source_sample_" + index.
#pragma once

#include <gtkmm.h>

#include "core/models/source.h"
#include "core/ui/source_icon.h"

namespace orvane {

class ImageLoader;

class PreviewCard : public Gtk::Box {
 public:
  static constexpr std::size_t kMaxSamples = 3;

  PreviewCard(ImageLoader& images, const SourcePreview& preview);

 private:
  Gtk::Box top_{Gtk::ORIENTATION_HORIZONTAL, 12};
  SourceIcon badge_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label kind_;
};

}  // namespace orvane
