// The splash screen ("/splash") and the signed-in home shell ("/home").
#pragma once

#include "core/router/screen_registry.h"

namespace orvane {

void addHomeRoutes(ScreenRegistry& screens);

}  // namespace orvane
