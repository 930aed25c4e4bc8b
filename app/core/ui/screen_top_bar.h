// The top bar of a screen reached by "push": a back button (when there is a screen to go
// back to) and the screen's title.
#pragma once

#include <gtkmm.h>

#include <string>

namespace orvane {

class Router;

class ScreenTopBar : public Gtk::Box {
 public:
  ScreenTopBar(Router& router, const std::string& title);

  void setTitle(const std::string& title) { title_.set_text(title); }

 private:
  Gtk::Button back_;
  Gtk::Image backIcon_;
  Gtk::Label title_;
};

}  // namespace orvane
