// Shown for a location that leads to no screen, with a way back to the home screen.
#pragma once

#include <gtkmm.h>

#include "core/ui/screen_top_bar.h"

namespace orvane {

class ServiceContainer;

class NotFoundScreen : public Gtk::Box {
 public:
  explicit NotFoundScreen(ServiceContainer& services);

 private:
  ScreenTopBar topBar_;
  Gtk::Box body_;
  Gtk::Label title_;
  Gtk::Label detail_;
  Gtk::Button home_;
};

}  // namespace orvane
