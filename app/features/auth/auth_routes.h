// The routes of the two signed-out screens: "/login" and "/register".
#pragma once

#include "core/router/screen_registry.h"

namespace orvane {

void addAuthRoutes(ScreenRegistry& screens);

}  // namespace orvane
