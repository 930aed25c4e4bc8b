/*
 * Fills in labels, icons and buttons that the caller owns, setting text, style and accessibility
 * together. The widgets are passed by reference and have to stay alive while they are shown.
 */
#include "features/briefing/briefing_text.h"

#include "core/ui/accessible.h"

namespace orvane {

void setupBriefingText(Gtk::Label& label, const std::string& text, const char* styleClass,
                       const TextLayout& layout) {
  label.set_text(text);
  label.set_halign(Gtk::ALIGN_FILL);
  wrapText(label, styleClass, layout);
}

void setupIcon(Gtk::Image& image, const char* iconName, int size, const char* styleClass) {
  image.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  // The pixel size takes precedence over the named size given above.
  image.set_pixel_size(size);
  if (styleClass != nullptr) image.get_style_context()->add_class(styleClass);
  hideFromScreenReaders(image);  // each sits beside the text that says the same
}

void setupIconButton(Gtk::Button& button, Gtk::Image& image, Gtk::Label& label,
                     const char* iconName, int iconSize, const std::string& text, int spacing) {
  setupIcon(image, iconName, iconSize);
  label.set_text(text);
  // The managed box belongs to the button once added. A button holds a single child, so this must
  // run only once for each button.
  auto* inside = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, spacing));
  inside->pack_start(image, Gtk::PACK_SHRINK);
  inside->pack_start(label, Gtk::PACK_SHRINK);
  button.add(*inside);
  setAccessibleName(button, text);
}

}  // namespace orvane
