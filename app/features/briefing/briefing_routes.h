// The fixed paths of the briefing's screens.
#pragma once

namespace orvane {

inline constexpr const char* kBriefingTodayPath = "/briefing/today";
// Today's screen, preparing the briefing at once when it is not ready.
inline constexpr const char* kBriefingGeneratePath = "/briefing/today?generate=1";
inline constexpr const char* kBriefingArchivePath = "/briefing/archive";

}  // namespace orvane
