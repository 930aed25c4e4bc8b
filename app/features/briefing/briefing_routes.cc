/*
 * Builds the path of one briefing and registers the factories of the three routes. Today's route
 * gives the screen no id, while "/briefing/:id" passes on the number in its path and never asks
 * for a preparation.
 */
#include "features/briefing/briefing_routes.h"

#include "features/briefing/briefing_archive_screen.h"
#include "features/briefing/briefing_screen.h"

namespace orvane {

namespace routes {

std::string briefing(std::int64_t id) {
  return "/briefing/" + std::to_string(id);
}

}  // namespace routes

void addBriefingRoutes(ScreenRegistry& screens) {
  screens.add(kBriefingTodayPath, [](ServiceContainer& services, const RouteMatch& match) {
    // Only the exact value "1" prepares at once; "?generate=true" just opens the screen.
    return std::make_unique<BriefingScreen>(services, std::nullopt,
                                            match.queryValue("generate") == "1");
  });
  screens.add(kBriefingArchivePath, [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<BriefingArchiveScreen>(services);
  });
  screens.add("/briefing/:id", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<BriefingScreen>(services, match.integer("id"), false);
  });
}

}  // namespace orvane
