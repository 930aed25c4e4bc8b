/*
 * Lays out the rows of the settings list and keeps what is seen and what a screen reader hears in
 * step. The button row wraps the plain content row and forwards its subtitle to it, adding the
 * accessible description. A subtitle's visibility follows its text, so an empty one takes no room.
 */
#include "features/settings/settings_row.h"

#include "core/ui/accessible.h"

namespace orvane {

SettingsRowContent::SettingsRowContent(const char* iconName, const std::string& title,
                                       const std::string& subtitle)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16), title_(title), subtitle_(subtitle) {
  get_style_context()->add_class("settings-row");
  icon_.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  icon_.set_pixel_size(24);
  icon_.set_valign(Gtk::ALIGN_CENTER);
  hideFromScreenReaders(icon_);
  title_.set_halign(Gtk::ALIGN_START);
  title_.set_xalign(0);
  title_.set_line_wrap(true);
  title_.get_style_context()->add_class("settings-row-title");
  subtitle_.set_halign(Gtk::ALIGN_START);
  subtitle_.set_xalign(0);
  subtitle_.set_line_wrap(true);
  // Breaks inside a word when it is too long for a line, so that it cannot force the row wider.
  subtitle_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  subtitle_.get_style_context()->add_class("settings-row-subtitle");
  // Without this, a show_all() on a parent would reveal the label again after an empty subtitle
  // had hidden it.
  subtitle_.set_no_show_all(true);
  subtitle_.set_visible(!subtitle.empty());
  texts_.set_valign(Gtk::ALIGN_CENTER);
  texts_.pack_start(title_, Gtk::PACK_SHRINK);
  texts_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
}

void SettingsRowContent::setSubtitle(const std::string& subtitle) {
  subtitle_.set_text(subtitle);
  subtitle_.set_visible(!subtitle.empty());
}

void SettingsRowContent::setEnd(Gtk::Widget& widget) {
  widget.set_valign(Gtk::ALIGN_CENTER);
  pack_end(widget, Gtk::PACK_SHRINK);
}

SettingsButtonRow::SettingsButtonRow(const char* key, const char* iconName,
                                     const std::string& title, const std::string& subtitle,
                                     const char* endIcon)
    : content_(iconName, title, subtitle) {
  set_name(key);
  set_relief(Gtk::RELIEF_NONE);
  get_style_context()->add_class("settings-button-row");
  // With no icon the image is not packed, so the row keeps no gap at its end.
  if (endIcon != nullptr) {
    endIcon_.set_from_icon_name(endIcon, Gtk::ICON_SIZE_BUTTON);
    endIcon_.set_pixel_size(18);
    content_.setEnd(endIcon_);
  }
  add(content_);
  setAccessibleName(*this, title);
  // The content already has this text from its constructor; the call is needed for the accessible
  // description.
  setSubtitle(subtitle);
}

void SettingsButtonRow::setSubtitle(const std::string& subtitle) {
  content_.setSubtitle(subtitle);
  setAccessibleDescription(*this, subtitle);
}

}  // namespace orvane
