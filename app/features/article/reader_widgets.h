// Small builders shared by the reader's widgets.
#pragma once

#include <gtkmm.h>

#include <string>

namespace orvane {

// A button with an icon and a text, named `key`, styled with `styleClass`.
void buildIconButton(Gtk::Button& button, const std::string& key, const char* iconName,
                     const std::string& text, const char* styleClass);

// An icon-only button with `tooltip` as its accessible name.
void buildToolButton(Gtk::Button& button, const std::string& key, const char* iconName,
                     const std::string& tooltip);

// A wrapping row of buttons `spacing` apart and `rowSpacing` between rows; its children
// take no focus of their own, so Tab goes from button to button.
void buildButtonRow(Gtk::FlowBox& row, int spacing, int rowSpacing);
// Shows or hides `widget` in its row (with the row's child holding it).
void showInRow(Gtk::Widget& widget, bool shown);
void appendToRow(Gtk::FlowBox& row, Gtk::Widget& widget);

// The label's line height (a multiple of its font size) and, when `pixels` is above 0,
// its font size in logical pixels; the rest of its style comes from the theme.
void setLabelMetrics(Gtk::Label& label, double lineHeight, double pixels = 0);

}  // namespace orvane
