// Shows the router's stack: one widget per entry, kept while the entry stays on the
// stack (so a screen below keeps its state while another is pushed), the top one
// visible. It performs the window action win.back (Alt+Left, Escape) while there is a
// screen to go back to.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/router/screen_registry.h"
#include "core/ui/window_actions.h"

namespace orvane {

class Router;
class ServiceContainer;

class RouterHost : public Gtk::Stack {
 public:
  RouterHost(ServiceContainer& services, ScreenRegistry screens);

  // The widget of the top entry.
  Gtk::Widget* currentScreen() const;

 protected:
  // A virtual override rather than a signal handler: it is not called while the host is
  // destroyed, when its members are gone.
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void sync();

  ServiceContainer& services_;
  Router& router_;
  ScreenRegistry screens_;
  std::vector<std::pair<std::uint64_t, std::unique_ptr<Gtk::Widget>>> screensShown_;
  ActionBinding backAction_;
};

}  // namespace orvane
