// The application root: owns the service container, applies the theme and shows what
// the router selects.
#pragma once

#include <gtkmm.h>

#include <chrono>
#include <memory>

#include "core/async/task.h"
#include "core/router/router_host.h"
#include "core/service_container.h"
#include "core/ui/color_scheme_monitor.h"
#include "core/ui/theme.h"
#include "core/ui/transient_messages.h"

namespace orvane {

class OrvaneApp : public Gtk::Overlay {
 public:
  explicit OrvaneApp(std::unique_ptr<ServiceContainer> services);
  ~OrvaneApp() override;

  ServiceContainer& services() { return *services_; }
  RouterHost& routerHost() { return router_; }
  const ThemeController& theme() const { return theme_; }

  // Applies the desktop's light or dark preference, waiting at most `limit` for the
  // desktop to answer; later changes of the preference follow live.
  Task<void> applyInitialTheme(std::chrono::milliseconds limit);

 protected:
  // Paints the theme's background: the engine view beneath is plain black.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void onHierarchyChanged(Gtk::Widget* previousToplevel);

  std::unique_ptr<ServiceContainer> services_;
  ThemeController theme_;
  ColorSchemeMonitor colorScheme_;
  RouterHost router_;
  TransientMessageBar messages_;
};

}  // namespace orvane
