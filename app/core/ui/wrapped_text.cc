/*
 * Applies wrapping, line limit and font metrics to a label, leaving alone the optional settings
 * whose value is 0 or unset.
 */
#include "core/ui/wrapped_text.h"

#include <pango/pango.h>

namespace orvane {

void wrapText(Gtk::Label& label, const char* styleClass, const TextLayout& layout) {
  if (styleClass != nullptr) label.get_style_context()->add_class(styleClass);
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  if (layout.lines > 0) {
    label.set_lines(layout.lines);
    label.set_ellipsize(Pango::ELLIPSIZE_END);
  }
  // A tiny natural width keeps a long text from widening its parent; the label still wraps at the
  // width it is allocated.
  if (layout.widthFromParent) label.set_max_width_chars(1);
  if (layout.lineHeight > 0) setLabelMetrics(label, layout.lineHeight);
}

void setLabelMetrics(Gtk::Label& label, double lineHeight, double pixels) {
  g_autoptr(PangoAttrList) attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_line_height_new(lineHeight));
  if (pixels > 0) {
    // The list takes ownership of each attribute. Pango counts 1024 units to a pixel, so 14.5
    // pixels become 14848.
    pango_attr_list_insert(attributes,
                           pango_attr_size_new_absolute(static_cast<int>(pixels * PANGO_SCALE)));
  }
  gtk_label_set_attributes(label.gobj(), attributes);
}

}  // namespace orvane
