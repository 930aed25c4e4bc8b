/*
 * Fills one local registry by handing it to each feature's route function in turn, then returns it
 * by value. A feature whose function is not called here adds no routes to it.
 */
#include "app_screens.h"

#include "features/article/article_routes.h"
#include "features/auth/auth_routes.h"
#include "features/briefing/briefing_routes.h"
#include "features/cluster/cluster_routes.h"
#include "features/home/home_routes.h"
#include "features/search/search_routes.h"
#include "features/sources/sources_routes.h"
#include "features/topics/topics_routes.h"

namespace orvane {

ScreenRegistry appScreens() {
  ScreenRegistry screens;
  addHomeRoutes(screens);
  addAuthRoutes(screens);
  addArticleRoutes(screens);
  addSourcesRoutes(screens);
  addClusterRoutes(screens);
  addTopicsRoutes(screens);
  addSearchRoutes(screens);
  addBriefingRoutes(screens);
  return screens;
}

}  // namespace orvane
