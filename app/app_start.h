// The steps that start the application inside the engine, after the toolkit binding is
// initialised: preferences, installed version, service container, root.
#pragma once

#include "core/async/task.h"
#include "engine/app_host.h"

namespace orvane {

Task<void> startApplication(engine::AppHost* host);

}  // namespace orvane
