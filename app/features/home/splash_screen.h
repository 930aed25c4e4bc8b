// What shows while the authentication status is still unknown: the newspaper icon, the
// name and a progress ring, centred.
#pragma once

#include <gtkmm.h>

#include "core/ui/newspaper_mark.h"
#include "core/ui/progress_ring.h"

namespace orvane {

class SplashScreen : public Gtk::Box {
 public:
  SplashScreen();

 private:
  NewspaperMark icon_;
  Gtk::Label name_;
  ProgressRing progress_;
};

}  // namespace orvane
