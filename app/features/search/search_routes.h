// The search screen's route: "/search".
#pragma once

#include "core/router/screen_registry.h"

namespace orvane {

void addSearchRoutes(ScreenRegistry& screens);

}  // namespace orvane
