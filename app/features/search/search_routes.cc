/*
 * Registers a factory for "/search" that builds a new SearchScreen whenever it is called.
 */
#include "features/search/search_routes.h"

#include "features/search/search_screen.h"

namespace orvane {

void addSearchRoutes(ScreenRegistry& screens) {
  screens.add("/search", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<SearchScreen>(services);
  });
}

}  // namespace orvane
