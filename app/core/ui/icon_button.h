// A button that shows an icon alone: the tooltip says what it does and is also the name a
// screen reader reads (GTK 3 would read the icon's internal name, or nothing).
#pragma once

#include <gtkmm.h>

#include <string>

namespace orvane {

// Gives `button` the icon `iconName` (at `pixelSize` when positive), `tooltip` as tooltip
// and accessible name. Called again, it changes both (a toggle's two states).
void setIconButton(Gtk::Button& button, const char* iconName, const std::string& tooltip,
                   int pixelSize = 0);

}  // namespace orvane
