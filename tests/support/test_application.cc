/*
 * Attaches a test's window to one shared GtkApplication, then installs the actions on that window.
 */
#include "support/test_application.h"

#include <gtk/gtk.h>

#include <stdexcept>

#include "core/ui/window_actions.h"
#include "core/utils/glib_text.h"

namespace orvane::testing {

namespace {

// The static is created on the first call and kept until the process ends. If registration throws,
// it stays uninitialised and the next call tries again.
GtkApplication* testApplication() {
  static GtkApplication* application = [] {
    GtkApplication* created = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(created), nullptr, &error)) {
      throw std::runtime_error("test application not registered: " + takeErrorMessage(error));
    }
    return created;
  }();
  return application;
}

}  // namespace

void joinTestApplication(Gtk::Window& window, const ActionTable& actions) {
  gtk_window_set_application(window.gobj(), testApplication());
  windowActions::install(window, actions);
}

}  // namespace orvane::testing
