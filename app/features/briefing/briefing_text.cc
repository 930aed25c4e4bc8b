#include "features/briefing/briefing_text.h"

#include <pango/pango.h>

#include "core/ui/accessible.h"

namespace orvane {

void setupBriefingText(Gtk::Label& label, const std::string& text, const char* styleClass,
                       double lineHeight) {
  label.set_text(text);
  label.get_style_context()->add_class(styleClass);
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label.set_xalign(0);
  label.set_halign(Gtk::ALIGN_FILL);
  if (lineHeight != 1.0) {
    Pango::AttrList attributes;
    Pango::Attribute height(pango_attr_line_height_new(lineHeight), false);
    attributes.insert(height);
    label.set_attributes(attributes);
  }
}

void limitLines(Gtk::Label& label, int lines) {
  label.set_lines(lines);
  label.set_ellipsize(Pango::ELLIPSIZE_END);
}

void setupIcon(Gtk::Image& image, const char* iconName, int size, const char* styleClass) {
  image.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  image.set_pixel_size(size);
  if (styleClass != nullptr) image.get_style_context()->add_class(styleClass);
  hideFromScreenReaders(image);  // each sits beside the text that says the same
}

void setupIconButton(Gtk::Button& button, Gtk::Image& image, Gtk::Label& label,
                     const char* iconName, int iconSize, const std::string& text, int spacing) {
  setupIcon(image, iconName, iconSize);
  label.set_text(text);
  auto* inside = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, spacing));
  inside->pack_start(image, Gtk::PACK_SHRINK);
  inside->pack_start(label, Gtk::PACK_SHRINK);
  button.add(*inside);
  setAccessibleName(button, text);
}

}  // namespace orvane
