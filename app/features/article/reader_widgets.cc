/*
 * Fills buttons that the caller owns and places widgets in wrapping rows. The box, icon and label
 * created here are managed, so their container frees them.
 */
#include "features/article/reader_widgets.h"

#include "core/ui/accessible.h"
#include "core/ui/icon_button.h"

namespace orvane {

void buildIconButton(Gtk::Button& button, const std::string& key, const char* iconName,
                     const std::string& text, const char* styleClass) {
  button.set_name(key);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  content->pack_start(*icon, Gtk::PACK_SHRINK);
  content->pack_start(*Gtk::make_managed<Gtk::Label>(text), Gtk::PACK_SHRINK);
  // A button holds a single child, so this builder is meant for a button that is still empty.
  button.add(*content);
  // A null styleClass adds no class.
  if (styleClass != nullptr) button.get_style_context()->add_class(styleClass);
  setAccessibleName(button, text);
}

void buildToolButton(Gtk::Button& button, const std::string& key, const char* iconName,
                     const std::string& tooltip) {
  button.set_name(key);
  setIconButton(button, iconName, tooltip);
  button.set_valign(Gtk::ALIGN_CENTER);
  button.get_style_context()->add_class("flat");
}

void appendToRow(WrapRow& row, Gtk::Widget& widget) {
  row.add(widget);
  // The children must be shown before the flag is set, since show_all() skips a widget that
  // carries it.
  widget.show_all();
  widget.set_no_show_all(true);
}

}  // namespace orvane
