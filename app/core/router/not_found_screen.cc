#include "core/router/not_found_screen.h"

#include "core/router/router.h"
#include "core/service_container.h"

namespace orvane {

NotFoundScreen::NotFoundScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      title_("Pagina non trovata"),
      detail_("L'indirizzo richiesto non corrisponde a nessuna schermata."),
      home_("Torna alla home") {
  set_name("not_found_screen");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  title_.get_style_context()->add_class("headline");
  detail_.get_style_context()->add_class("secondary-text");
  home_.set_name("not_found_home_button");
  home_.get_style_context()->add_class("suggested-action");
  home_.set_halign(Gtk::ALIGN_CENTER);
  home_.signal_clicked().connect([&services] { services.get<Router>().go("/home"); });
  pack_start(title_, Gtk::PACK_SHRINK);
  pack_start(detail_, Gtk::PACK_SHRINK);
  pack_start(home_, Gtk::PACK_SHRINK);
  show_all_children();
}

}  // namespace orvane
