// The text pieces of the briefing's screens: wrapped labels in a style class, with the
// line height the reading layout asks for, and small icons in a style class.
#pragma once

#include <gtkmm.h>

#include <string>

namespace orvane {

// A left-aligned, wrapping label in `styleClass`; `lineHeight` is a factor of the font's
// height (1 leaves it as the font has it).
void setupBriefingText(Gtk::Label& label, const std::string& text, const char* styleClass,
                       double lineHeight = 1.0);
// At most `lines` lines, the last one cut with an ellipsis.
void limitLines(Gtk::Label& label, int lines);
// `iconName` at `size` pixels, in `styleClass` when one is given.
void setupIcon(Gtk::Image& image, const char* iconName, int size, const char* styleClass = nullptr);
// A button holding `iconName` at `iconSize`, `spacing` apart from `text`, named after the
// text.
void setupIconButton(Gtk::Button& button, Gtk::Image& image, Gtk::Label& label,
                     const char* iconName, int iconSize, const std::string& text, int spacing = 8);

}  // namespace orvane
