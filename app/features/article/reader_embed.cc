/*
 * Builds the row shown in place of embedded content: an icon, a label derived from the address
 * and, if there is an address, a button that hands it to the caller's `open`.
 */
#include "features/article/reader_embed.h"

#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "features/article/html_embeds.h"
#include "features/article/reader_widgets.h"

namespace orvane {

EmbedPlaceholder::EmbedPlaceholder(const std::string& address,
                                   std::function<void(const std::string&)> open)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("article_embed");
  get_style_context()->add_class("article-embed");
  icon_.set_from_icon_name(icons::kVideo, Gtk::ICON_SIZE_BUTTON);
  hideFromScreenReaders(icon_);
  const std::string text = embedLabel(address);
  label_.set_text(text);
  label_.set_xalign(0);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  // Without an address the button is neither set up nor packed, so just the label shows.
  if (!address.empty()) {
    buildIconButton(open_, "article_embed_open", icons::kOpenExternal, "Apri nel browser", "flat");
    setAccessibleName(open_, "Apri nel browser: " + text);
    open_.set_tooltip_text(address);
    // Both are captured by value, as the parameters end with the constructor and clicks come
    // later.
    open_.signal_clicked().connect([address, open = std::move(open)] { open(address); });
    pack_end(open_, Gtk::PACK_SHRINK);
  }
}

}  // namespace orvane
