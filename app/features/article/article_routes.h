// The reader's route: "/article/:id".
#pragma once

#include <cstdint>
#include <string>

#include "core/router/screen_registry.h"

namespace orvane {

namespace routes {

std::string article(std::int64_t id);

}  // namespace routes

void addArticleRoutes(ScreenRegistry& screens);

}  // namespace orvane
