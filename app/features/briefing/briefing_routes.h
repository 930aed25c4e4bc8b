// The briefing's routes: "/briefing/today", "/briefing/archive" and "/briefing/:id".
#pragma once

#include <cstdint>
#include <string>

#include "core/router/screen_registry.h"

namespace orvane {

inline constexpr const char* kBriefingTodayPath = "/briefing/today";
// Today's screen, preparing the briefing at once when it is not ready.
inline constexpr const char* kBriefingGeneratePath = "/briefing/today?generate=1";
inline constexpr const char* kBriefingArchivePath = "/briefing/archive";

namespace routes {

std::string briefing(std::int64_t id);

}  // namespace routes

void addBriefingRoutes(ScreenRegistry& screens);

}  // namespace orvane
