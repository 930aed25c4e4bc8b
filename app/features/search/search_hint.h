// The search's hint view ("search_hint"): centred, an icon of 48 pixels in the primary
// colour ("search_hint_icon") and 12 pixels below it a muted, centred text
// ("search_hint_text"). One view shows every hint; setHint() changes its icon and text.
#pragma once

#include <gtkmm.h>

#include <string>

namespace orvane {

class SearchHint : public Gtk::Box {
 public:
  SearchHint();

  void setHint(const char* iconName, const std::string& text);

 private:
  Gtk::Image icon_;
  Gtk::Label text_;
};

}  // namespace orvane
