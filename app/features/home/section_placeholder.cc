/*
 * Stacks an icon, the title and a fixed message in a centred column inside the scrolled window.
 * Everything is set up in the constructor; afterwards only the scroll position changes.
 */
#include "features/home/section_placeholder.h"

namespace orvane {

SectionPlaceholder::SectionPlaceholder(const std::string& key, const char* title,
                                       const char* iconName)
    : content_(Gtk::ORIENTATION_VERTICAL, 8),
      title_(title),
      message_("Niente da mostrare per ora.") {
  set_name(key);
  // Without horizontal scrolling the content must fit the width, which is why the message wraps; a
  // window too low for it scrolls vertically.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_hexpand(true);
  set_vexpand(true);

  icon_.set_from_icon_name(iconName, Gtk::ICON_SIZE_DIALOG);
  icon_.set_pixel_size(48);
  icon_.get_style_context()->add_class("secondary-text");
  title_.get_style_context()->add_class("title-text");
  message_.get_style_context()->add_class("secondary-text");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);

  content_.set_halign(Gtk::ALIGN_CENTER);
  content_.set_valign(Gtk::ALIGN_CENTER);
  content_.set_margin_top(32);
  content_.set_margin_bottom(32);
  content_.set_margin_start(24);
  content_.set_margin_end(24);
  content_.pack_start(icon_, Gtk::PACK_SHRINK);
  content_.pack_start(title_, Gtk::PACK_SHRINK);
  content_.pack_start(message_, Gtk::PACK_SHRINK);
  add(content_);
  show_all_children();
}

// Goes to the adjustment's own lower bound, so it does not assume that the range starts at 0.
void SectionPlaceholder::scrollToTop() {
  auto adjustment = get_vadjustment();
  adjustment->set_value(adjustment->get_lower());
}

}  // namespace orvane
