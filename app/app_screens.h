// Every feature's routes, gathered for the router host.
#pragma once

#include "core/router/screen_registry.h"

namespace orvane {

ScreenRegistry appScreens();

}  // namespace orvane
