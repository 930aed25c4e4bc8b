// The editor of one source: "/sources/:id/edit".
#pragma once

#include <cstdint>
#include <string>

#include "core/router/screen_registry.h"

namespace orvane {

namespace routes {

std::string sourceEdit(std::int64_t id);

}  // namespace routes

void addSourcesRoutes(ScreenRegistry& screens);

}  // namespace orvane
