// A section that has no content of its own yet: its title and an empty state, centred in
// a scrolled area.
#pragma once

#include <gtkmm.h>

#include <string>

namespace orvane {

class SectionPlaceholder : public Gtk::ScrolledWindow {
 public:
  // `key` becomes the widget's name.
  SectionPlaceholder(const std::string& key, const char* title, const char* iconName);

  void scrollToTop();

 private:
  Gtk::Box content_;
  Gtk::Image icon_;
  Gtk::Label title_;
  Gtk::Label message_;
};

}  // namespace orvane
