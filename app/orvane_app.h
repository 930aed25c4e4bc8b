// The application root: owns the service container, applies the theme and shows what
// the router selects.
#pragma once

#include <gtkmm.h>

#include <memory>

#include "core/router/router_host.h"
#include "core/service_container.h"

namespace orvane {

class OrvaneApp : public Gtk::Overlay {
 public:
  explicit OrvaneApp(std::unique_ptr<ServiceContainer> services);
  ~OrvaneApp() override;

  ServiceContainer& services() { return *services_; }
  RouterHost& router() { return router_; }

 private:
  void onHierarchyChanged(Gtk::Widget* previousToplevel);

  std::unique_ptr<ServiceContainer> services_;
  RouterHost router_;
};

}  // namespace orvane
