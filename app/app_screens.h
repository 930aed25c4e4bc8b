// The screens of the route table.
#pragma once

#include "core/router/screen_registry.h"

namespace orvane {

ScreenRegistry appScreens();

}  // namespace orvane
