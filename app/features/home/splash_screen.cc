/*
 * Stacks the mark, the name and the ring in one centred column; it has no logic of its own, so its
 * owner decides when it appears and goes.
 */
#include "features/home/splash_screen.h"

namespace orvane {

SplashScreen::SplashScreen() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), icon_(64), progress_(28) {
  set_name("splash_screen");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);

  icon_.get_style_context()->add_class("primary-icon");

  name_.set_markup("<b>Orvane</b>");
  name_.get_style_context()->add_class("splash-title");

  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(name_, Gtk::PACK_SHRINK);
  pack_start(progress_, Gtk::PACK_SHRINK);
  show_all_children();
}

}  // namespace orvane
