/*
 * Brings the application up in two stages. Construction shows only the splash under the message
 * overlay; the first draw then queues startRouter(), which swaps the splash for the router. The
 * services exist before either stage, and the window's title and geometry are set when the root
 * enters a window.
 */
#include "orvane_app.h"

#include "app_actions.h"
#include "app_screens.h"
#include "core/ui/window_actions.h"
#include "core/utils/preferences_store.h"

namespace orvane {

OrvaneApp::OrvaneApp(std::unique_ptr<ServiceContainer> services)
    : services_(std::move(services)),
      firstSplash_(std::make_unique<SplashScreen>()),
      messages_(services_->get<TransientMessages>()) {
  set_name("orvane_app");
  get_style_context()->add_class("orvane-root");
  Glib::set_application_name("Orvane");
  add(*firstSplash_);
  firstSplash_->show();
  add_overlay(messages_);
  // Lets clicks outside the messages reach the screen beneath.
  set_overlay_pass_through(messages_, true);
  messages_.show();
  signal_hierarchy_changed().connect(sigc::mem_fun(*this, &OrvaneApp::onHierarchyChanged));
  colorScheme_.signalChanged().connect(sigc::mem_fun(theme_, &ThemeController::apply));
}

Task<void> OrvaneApp::applyInitialTheme(std::chrono::milliseconds limit) {
  theme_.apply(co_await colorScheme_.initialPreference(limit));
}

OrvaneApp::~OrvaneApp() = default;

bool OrvaneApp::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  get_style_context()->render_background(cr, 0, 0, get_allocated_width(), get_allocated_height());
  bool handled = Gtk::Overlay::on_draw(cr);
  // Later frames find the flag set, so the router is started once.
  if (!routerScheduled_) {
    routerScheduled_ = true;
    // From an idle, so that the frame being drawn reaches the screen first. A widget is
    // trackable: the idle ends with it.
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &OrvaneApp::startRouter));
  }
  return handled;
}

void OrvaneApp::startRouter() {
  // The overlay takes a single main child, so the splash has to leave before the router is added;
  // the message bar is an overlay child and stays.
  remove();
  firstSplash_.reset();
  // Before any screen binds an action; by now the window belongs to its application.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    windowActions::install(*window, appActions());
  }
  router_ = std::make_unique<RouterHost>(*services_, appScreens());
  add(*router_);
  router_->show();
}

void OrvaneApp::onHierarchyChanged(Gtk::Widget*) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // Also reached when the root leaves its window, where the toplevel is no window.
  if (window == nullptr) return;
  window->set_title("Orvane");
  PreferencesStore* preferences = services_->preferencesIfGiven();
  if (!geometry_ && preferences != nullptr) {
    geometry_ = std::make_unique<WindowGeometry>(*window, *preferences);
  }
}

}  // namespace orvane
