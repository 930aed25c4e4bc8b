/*
 * Builds and registers the same path: sourceEdit(42) gives "/sources/42/edit", which the pattern
 * must match, so change both strings together.
 */
#include "features/sources/sources_routes.h"

#include "features/sources/source_edit_screen.h"

namespace orvane {

namespace routes {

std::string sourceEdit(std::int64_t id) {
  return "/sources/" + std::to_string(id) + "/edit";
}

}  // namespace routes

void addSourcesRoutes(ScreenRegistry& screens) {
  screens.add("/sources/:id/edit", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<SourceEditScreen>(services, match.integer("id"));
  });
}

}  // namespace orvane
