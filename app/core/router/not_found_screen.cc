/*
 * Builds a top bar and a centred message with a button to the home screen, all in the constructor.
 * Both ways out act on the router held by the service container.
 */
#include "core/router/not_found_screen.h"

#include "core/router/router.h"
#include "core/service_container.h"

namespace orvane {

namespace {

// Decided once, when the screen is built: with a single entry on the stack the result is an empty
// function. Otherwise it keeps a reference, so the router must outlive it.
std::function<void()> wayBack(Router& router) {
  if (!router.canGoBack()) return {};
  return [&router] { router.back(); };
}

}  // namespace

NotFoundScreen::NotFoundScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      topBar_("", wayBack(services.get<Router>())),
      body_(Gtk::ORIENTATION_VERTICAL, 12),
      title_("Pagina non trovata"),
      detail_("L'indirizzo richiesto non corrisponde a nessuna schermata."),
      home_("Torna alla home") {
  set_name("not_found_screen");
  body_.set_halign(Gtk::ALIGN_CENTER);
  body_.set_valign(Gtk::ALIGN_CENTER);
  title_.get_style_context()->add_class("headline");
  detail_.get_style_context()->add_class("secondary-text");
  home_.set_name("not_found_home_button");
  home_.get_style_context()->add_class("suggested-action");
  home_.set_halign(Gtk::ALIGN_CENTER);
  // go replaces the stack, so back cannot return to the unmatched location.
  home_.signal_clicked().connect([&services] { services.get<Router>().go("/home"); });
  body_.pack_start(title_, Gtk::PACK_SHRINK);
  body_.pack_start(detail_, Gtk::PACK_SHRINK);
  body_.pack_start(home_, Gtk::PACK_SHRINK);
  pack_start(topBar_, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
}

}  // namespace orvane
