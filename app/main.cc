// The application library's entry point, called by the engine once the launcher has
// registered its plug-ins. The launcher's arguments are not used.
#include <gtkmm.h>

#include "app_start.h"
#include "core/async/spawn.h"
#include "engine/app_host.h"
#include "process/memory_policy.h"

extern "C" __attribute__((visibility("default"))) void engine_app_main(engine::AppHost* host) {
  orvane::returnLargeBlocksToTheSystem();
  Gtk::Main::init_gtkmm_internals();
  orvane::spawn(orvane::startApplication(host));
}
