/*
 * Lays out an icon above a wrapped text in a centred box that fills the free space; the
 * constructor fixes the look, and setHint only swaps the content.
 */
#include "features/search/search_hint.h"

#include "core/ui/accessible.h"

namespace orvane {

SearchHint::SearchHint() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("search_hint");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  set_hexpand(true);
  set_vexpand(true);
  property_margin() = 32;
  icon_.set_name("search_hint_icon");
  icon_.set_pixel_size(48);
  // Decorative: the text below carries the message.
  hideFromScreenReaders(icon_);
  icon_.get_style_context()->add_class("primary-icon");
  text_.set_name("search_hint_text");
  text_.get_style_context()->add_class("secondary-text");
  text_.set_line_wrap(true);
  text_.set_justify(Gtk::JUSTIFY_CENTER);
  text_.set_max_width_chars(60);
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(text_, Gtk::PACK_SHRINK);
  show_all_children();
}

void SearchHint::setHint(const char* iconName, const std::string& text) {
  icon_.set_from_icon_name(iconName, Gtk::ICON_SIZE_DIALOG);
  // The pixel size takes precedence over ICON_SIZE_DIALOG, keeping the icon at 48 pixels.
  icon_.set_pixel_size(48);
  text_.set_text(text);
}

}  // namespace orvane
