// The top bar of a screen reached by "push": a back button (when the screen is given a
// way back) and the screen's title.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

namespace orvane {

class ScreenTopBar : public Gtk::Box {
 public:
  // Without `back` the bar shows no back button.
  ScreenTopBar(const std::string& title, std::function<void()> back);

  // The title, read as the screen's heading (an empty one as nothing).
  void setTitle(const std::string& title);
  // `widget` takes the title's place (a search field, for example).
  void setTitleWidget(Gtk::Widget& widget);

 private:
  Gtk::Button back_;
  Gtk::Label title_;
};

}  // namespace orvane
