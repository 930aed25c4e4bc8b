/*
 * Builds the error and empty views from one shared routine that styles and packs an icon, a title
 * and a message. The widgets are members of the views, handed over by reference, so they live as
 * long as the view that shows them. The error view then packs its retry button, which therefore
 * lands below the message.
 */
#include "core/ui/status_views.h"

#include "core/ui/accessible.h"
#include "core/ui/icons.h"

namespace orvane {
namespace {

void buildNotice(Gtk::Box& view, Gtk::Image& icon, const char* iconName, int iconSize,
                 const char* iconClass, Gtk::Label& title, Gtk::Label& message) {
  view.set_halign(Gtk::ALIGN_CENTER);
  view.set_valign(Gtk::ALIGN_CENTER);
  // Expanding claims the free space of the parent, while the centre alignment keeps the notice at
  // its natural size in the middle of it.
  view.set_hexpand(true);
  view.set_vexpand(true);
  view.property_margin() = 32;
  icon.set_from_icon_name(iconName, Gtk::ICON_SIZE_DIALOG);
  icon.set_pixel_size(iconSize);
  icon.get_style_context()->add_class(iconClass);
  // The icon only repeats what the title says, so it is kept out of what is read aloud.
  hideFromScreenReaders(icon);
  title.get_style_context()->add_class("title-text");
  title.set_line_wrap(true);
  title.set_justify(Gtk::JUSTIFY_CENTER);
  title.set_margin_top(12);
  markHeading(title);
  message.get_style_context()->add_class("secondary-text");
  message.set_line_wrap(true);
  // Breaks inside a word when it does not fit on a line, so a long unbroken message part cannot
  // force the view wider.
  message.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  message.set_justify(Gtk::JUSTIFY_CENTER);
  message.set_max_width_chars(48);
  message.set_margin_top(4);
  view.pack_start(icon, Gtk::PACK_SHRINK);
  view.pack_start(title, Gtk::PACK_SHRINK);
  view.pack_start(message, Gtk::PACK_SHRINK);
}

}  // namespace

ErrorStateView::ErrorStateView(const std::string& key, const std::string& title,
                               std::function<void()> onRetry, const char* iconName)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), title_(title), retryLabel_("Riprova") {
  set_name(key + "_error");
  buildNotice(*this, icon_, iconName, 48, "error-text", title_, message_);
  retry_.set_name(key + "_retry");
  retry_.get_style_context()->add_class("suggested-action");
  retry_.set_halign(Gtk::ALIGN_CENTER);
  retry_.set_margin_top(16);
  retryIcon_.set_from_icon_name(icons::kRefresh, Gtk::ICON_SIZE_BUTTON);
  retryContent_.pack_start(retryIcon_, Gtk::PACK_SHRINK);
  retryContent_.pack_start(retryLabel_, Gtk::PACK_SHRINK);
  retry_.add(retryContent_);
  retry_.signal_clicked().connect(std::move(onRetry));
  // The button holds a box with an icon and a label instead of a label of its own, so its name is
  // given explicitly.
  setAccessibleName(retry_, "Riprova");
  pack_start(retry_, Gtk::PACK_SHRINK);
  // Shows the children but not the view itself, which is left to whoever adds it.
  show_all_children();
}

void ErrorStateView::setMessage(const std::string& message) {
  message_.set_text(message);
}

EmptyStateView::EmptyStateView(const std::string& key, const char* iconName, int iconSize,
                               const std::string& title, const std::string& message)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), title_(title), message_(message) {
  set_name(key);
  buildNotice(*this, icon_, iconName, iconSize, "primary-icon", title_, message_);
  show_all_children();
}

}  // namespace orvane
