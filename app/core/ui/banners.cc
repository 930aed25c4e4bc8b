/*
 * Builds the two notices out of GTK boxes and labels, leaves their look to style classes and gives
 * both an accessible role and name. The offline strip has a fixed text, while the error box takes
 * its text through setMessage, in the constructor as well as later.
 */
#include "core/ui/banners.h"

#include "core/models/shown_lengths.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "text/shown_text.h"

namespace orvane {
OfflineBanner::OfflineBanner() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), text_(kText) {
  set_name("offline_banner");
  auto style = get_style_context();
  style->add_class("banner");
  style->add_class("offline");
  set_hexpand(true);
  set_halign(Gtk::ALIGN_FILL);
  icon_.set_from_icon_name(icons::kOffline, Gtk::ICON_SIZE_BUTTON);
  icon_.set_pixel_size(18);
  icon_.set_valign(Gtk::ALIGN_CENTER);
  // The strip's accessible name already carries the text, so the icon has nothing to add for a
  // screen reader.
  hideFromScreenReaders(icon_);
  text_.set_xalign(0);
  text_.set_line_wrap(true);
  text_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  setAccessibleRole(*this, ATK_ROLE_INFO_BAR);
  setAccessibleName(*this, kText);
  show_all_children();
}

ErrorBanner::ErrorBanner(const std::string& message) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("error_banner");
  auto style = get_style_context();
  style->add_class("banner");
  style->add_class("error");
  style->add_class("error-banner");
  text_.set_xalign(0);
  text_.set_line_wrap(true);
  text_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  setAccessibleRole(*this, ATK_ROLE_ALERT);
  setMessage(message);
  show_all_children();
}

// The message is cut once and the result goes to both the label and the accessible name, so the
// two cannot differ. message() reads the label back and so returns the cut text, not the argument.
void ErrorBanner::setMessage(const std::string& message) {
  std::string shown = shownText(message, kMaxMessageLength);
  text_.set_text(shown);
  setAccessibleName(*this, shown);
}

}  // namespace orvane
