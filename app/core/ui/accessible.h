// What assistive technologies (a screen reader, through ATK and AT-SPI) read of a widget
// whose own text does not say it all: GTK 3 names a button after its label and an entry
// after nothing, reads an image by its icon name and shows no label-to-field link unless
// told.
#pragma once

#include <atk/atk.h>
#include <gtkmm.h>

#include <string>

namespace orvane {

void setAccessibleName(Gtk::Widget& widget, const std::string& name);
// The text read after the name: what else the control shows (a subtitle, a value, the
// source and age of an article).
void setAccessibleDescription(Gtk::Widget& widget, const std::string& description);
void setAccessibleRole(Gtk::Widget& widget, AtkRole role);

// A title of an article, a section or a screen: read and navigated as a heading.
void markHeading(Gtk::Widget& label);

// `label` says what `field` is for, as the labelled-by / label-for pair, also where the
// field keeps a name of its own (one label over two fields).
void relateLabel(Gtk::Label& label, Gtk::Widget& field);

// `label` names `field`: its mnemonic target (a click on the label focuses the field), the
// labelled-by / label-for pair, and the field's own name, the label's text.
void labelField(Gtk::Label& label, Gtk::Widget& field);

// A decorative image that a screen reader skips: no name, the redundant-object role.
void hideFromScreenReaders(Gtk::Widget& widget);

// The icons inside `entry` (a field's leading icon), which GTK names after their icon.
void hideEntryIcons(Gtk::Entry& entry);

// The parts that are not empty, ", " between them: a description from several texts.
std::string joinTexts(std::initializer_list<std::string> parts);

}  // namespace orvane
