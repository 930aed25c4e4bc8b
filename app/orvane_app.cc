#include "orvane_app.h"

namespace orvane {

OrvaneApp::OrvaneApp(std::unique_ptr<ServiceContainer> services)
    : services_(std::move(services)), router_(*services_) {
  set_name("orvane_app");
  Glib::set_application_name("Orvane");
  add(router_);
  router_.show();
  signal_hierarchy_changed().connect(sigc::mem_fun(*this, &OrvaneApp::onHierarchyChanged));
}

OrvaneApp::~OrvaneApp() = default;

void OrvaneApp::onHierarchyChanged(Gtk::Widget*) {
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->set_title("Orvane");
}

}  // namespace orvane
