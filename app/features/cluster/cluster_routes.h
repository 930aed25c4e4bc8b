// The route of one story cluster: "/clusters/:id".
#pragma once

#include <cstdint>
#include <string>

#include "core/router/screen_registry.h"

namespace orvane {

namespace routes {

std::string cluster(std::int64_t id);

}  // namespace routes

void addClusterRoutes(ScreenRegistry& screens);

}  // namespace orvane
