// The application root: owns the service container, applies the theme and shows what
// the router selects. The first frame shows only the splash screen in the theme: the
// router, and with it the session restore and every service behind it, starts once that
// frame has been drawn. The window it is put in opens where it was left (WindowGeometry).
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
#include "core/ui/window_geometry.h"
#include "features/home/splash_screen.h"

namespace orvane {

class OrvaneApp : public Gtk::Overlay {
 public:
  explicit OrvaneApp(std::unique_ptr<ServiceContainer> services);
  ~OrvaneApp() override;

  ServiceContainer& services() { return *services_; }
  // Null until the first frame has been drawn.
  RouterHost* routerHost() { return router_.get(); }
  const ThemeController& theme() const { return theme_; }

  // Applies the desktop's light or dark preference, waiting at most `limit` for the
  // desktop to answer; later changes of the preference follow live.
  Task<void> applyInitialTheme(std::chrono::milliseconds limit);

 protected:
  // Paints the theme's background: the engine view beneath is plain black.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void onHierarchyChanged(Gtk::Widget* previousToplevel);
  void startRouter();

  std::unique_ptr<ServiceContainer> services_;
  ThemeController theme_;
  ColorSchemeMonitor colorScheme_;
  // The router's own first screen replaces it when the router starts.
  std::unique_ptr<SplashScreen> firstSplash_;
  std::unique_ptr<RouterHost> router_;
  TransientMessageBar messages_;
  bool routerScheduled_ = false;
  std::unique_ptr<WindowGeometry> geometry_;
};

}  // namespace orvane
