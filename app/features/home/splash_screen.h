// What shows while the authentication status is still unknown: the newspaper icon, the
// name and a progress ring, centred.
#pragma once

#include <gtkmm.h>

namespace orvane {

class SplashScreen : public Gtk::Box {
 public:
  SplashScreen();

 private:
  Gtk::Image icon_;
  Gtk::Label name_;
  Gtk::Spinner progress_;
};

}  // namespace orvane
