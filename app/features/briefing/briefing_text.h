// The text pieces of the briefing's screens: wrapped labels in a style class, laid out as
// the reading layout asks, and small icons in a style class.
#pragma once

#include <gtkmm.h>

#include <string>

#include "core/ui/wrapped_text.h"

namespace orvane {

// `text` as a wrapping label in `styleClass` that fills its width, laid out as `layout` says.
void setupBriefingText(Gtk::Label& label, const std::string& text, const char* styleClass,
                       const TextLayout& layout = {});
// `iconName` at `size` pixels, in `styleClass` when one is given.
void setupIcon(Gtk::Image& image, const char* iconName, int size, const char* styleClass = nullptr);
// A button holding `iconName` at `iconSize`, `spacing` apart from `text`, named after the
// text.
void setupIconButton(Gtk::Button& button, Gtk::Image& image, Gtk::Label& label,
                     const char* iconName, int iconSize, const std::string& text, int spacing = 8);

}  // namespace orvane
