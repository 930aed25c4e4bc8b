#include "app_screens.h"

#include "features/article/article_screen.h"
#include "features/auth/auth_routes.h"
#include "features/briefing/briefing_archive_screen.h"
#include "features/briefing/briefing_screen.h"
#include "features/cluster/cluster_screen.h"
#include "features/home/home_shell.h"
#include "features/home/splash_screen.h"
#include "features/search/search_screen.h"
#include "features/sources/source_edit_screen.h"
#include "features/topics/topic_feed_screen.h"

namespace orvane {

ScreenRegistry appScreens() {
  ScreenRegistry screens;
  screens.add("/splash", [](ServiceContainer&, const RouteMatch&) {
    return std::make_unique<SplashScreen>();
  });
  addAuthScreens(screens);
  screens.add("/home", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<HomeShell>(services);
  });
  screens.add("/article/:id", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<ArticleScreen>(services, match.integer("id"));
  });
  screens.add("/sources/:id/edit", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<SourceEditScreen>(services, match.integer("id"));
  });
  screens.add("/clusters/:id", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<ClusterScreen>(services, match.integer("id"));
  });
  screens.add("/topics/:slug", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<TopicFeedScreen>(services, match.text("slug"),
                                             match.queryValue("label"));
  });
  screens.add("/search", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<SearchScreen>(services);
  });
  screens.add("/briefing/today", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<BriefingScreen>(services, std::nullopt,
                                            match.queryValue("generate") == "1");
  });
  screens.add("/briefing/archive", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<BriefingArchiveScreen>(services);
  });
  screens.add("/briefing/:id", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<BriefingScreen>(services, match.integer("id"), false);
  });
  return screens;
}

}  // namespace orvane
