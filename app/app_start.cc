/*
 * Brings the application up in one coroutine: settings gathered by awaiting go into a set of
 * overrides, the overrides into the service container, the container into the root widget, and the
 * root into the host. Each stage needs the one before it to be complete.
 */
#include "app_start.h"

#include <cstdlib>
#include <iostream>

#include "core/api/service_overrides.h"
#include "core/service_container.h"
#include "core/ui/icons.h"
#include "core/utils/bundle_paths.h"
#include "core/utils/installed_version.h"
#include "core/utils/preferences_store.h"
#include "core/utils/unhandled_failures.h"
#include "orvane_app.h"

namespace orvane {

Task<void> startApplication(engine::AppHost* host) {
  reportUnhandledFailures();
  // Checked before anything is opened, so a refused override ends the process with its reason on
  // stderr and a failing status.
  if (auto refusal = refusedEnvironmentOverride()) {
    std::cerr << *refusal << std::endl;
    std::exit(EXIT_FAILURE);
  }
  ServiceContainer::Overrides overrides;
  overrides.preferences = co_await PreferencesStore::open();
  overrides.installedVersion = co_await readInstalledVersion(bundleDataDirectory() / "version");
  overrides.platform.secureStorage = host->plugin<engine::SecureStorage>();
  overrides.platform.urlLauncher = host->plugin<engine::UrlLauncher>();

  installIcons();
  auto services = std::make_unique<ServiceContainer>(std::move(overrides));
  auto* root = Gtk::manage(new OrvaneApp(std::move(services)));
  // The first frame already has the desktop's light or dark look.
  co_await root->applyInitialTheme(std::chrono::milliseconds(300));
  host->setContent(GTK_WIDGET(root->gobj()));
}

}  // namespace orvane
