/*
 * Puts a new image in the button on each call, so a repeated call replaces the earlier icon.
 */
#include "core/ui/icon_button.h"

#include "core/ui/accessible.h"

namespace orvane {

void setIconButton(Gtk::Button& button, const char* iconName, const std::string& tooltip,
                   int pixelSize) {
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  // Zero or less keeps the size that ICON_SIZE_BUTTON gives.
  if (pixelSize > 0) icon->set_pixel_size(pixelSize);
  button.set_image(*icon);
  button.get_style_context()->add_class("image-button");
  button.set_tooltip_text(tooltip);
  setAccessibleName(button, tooltip);
}

}  // namespace orvane
