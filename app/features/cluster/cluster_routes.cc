/*
 * Builds a cluster's path and registers the screen that opens for it; the path and the pattern
 * must keep the same shape.
 */
#include "features/cluster/cluster_routes.h"

#include "features/cluster/cluster_screen.h"

namespace orvane {

namespace routes {

std::string cluster(std::int64_t id) {
  return "/clusters/" + std::to_string(id);
}

}  // namespace routes

void addClusterRoutes(ScreenRegistry& screens) {
  screens.add("/clusters/:id", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<ClusterScreen>(services, match.integer("id"));
  });
}

}  // namespace orvane
