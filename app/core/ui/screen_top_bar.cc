/*
 * Lays out an optional back button and a title that a widget can replace, keeping the title's
 * accessible role in step with its text.
 */
#include "core/ui/screen_top_bar.h"

#include "core/ui/accessible.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"

namespace orvane {

ScreenTopBar::ScreenTopBar(const std::string& title, std::function<void()> back)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), title_(title) {
  get_style_context()->add_class("top-bar");
  setIconButton(back_, icons::kBack, "Indietro");
  back_.set_name("top_bar_back");
  back_.get_style_context()->add_class("flat");
  back_.set_visible(static_cast<bool>(back));
  // A show_all() from above would otherwise reveal the button on a screen that has no way back.
  back_.set_no_show_all(true);
  if (back) back_.signal_clicked().connect(std::move(back));
  title_.get_style_context()->add_class("top-bar-title");
  title_.set_halign(Gtk::ALIGN_START);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  setTitle(title);
  pack_start(back_, Gtk::PACK_SHRINK);
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  title_.show();
}

void ScreenTopBar::setTitle(const std::string& title) {
  title_.set_text(title);
  setAccessibleRole(title_, title.empty() ? ATK_ROLE_LABEL : ATK_ROLE_HEADING);
}

void ScreenTopBar::setTitleWidget(Gtk::Widget& widget) {
  remove(title_);
  pack_start(widget, Gtk::PACK_EXPAND_WIDGET);
  // The back button keeps position 0 even when hidden, so 1 is the place the title had.
  reorder_child(widget, 1);
  widget.show();
}

}  // namespace orvane
