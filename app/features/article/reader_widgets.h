// Small builders shared by the reader's widgets.
#pragma once

#include <gtkmm.h>

#include <string>

#include "core/ui/wrap_row.h"

namespace orvane {

// A button with an icon and a text, named `key`, styled with `styleClass`.
void buildIconButton(Gtk::Button& button, const std::string& key, const char* iconName,
                     const std::string& text, const char* styleClass);

// An icon-only button with `tooltip` as its accessible name.
void buildToolButton(Gtk::Button& button, const std::string& key, const char* iconName,
                     const std::string& tooltip);

// Adds `widget` to a wrapping row at its natural width; from then on its visibility is
// its own to decide, whatever show_all() of the parents says.
void appendToRow(WrapRow& row, Gtk::Widget& widget);

}  // namespace orvane
