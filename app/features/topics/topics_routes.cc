#include "features/topics/topics_routes.h"

#include "core/utils/glib_text.h"
#include "features/topics/topic_feed_screen.h"

namespace orvane {

namespace routes {

std::string topicFeed(const std::string& slug, const std::string& label) {
  std::string path = "/topics/" + escapeUriComponent(slug);
  if (!label.empty()) path += "?label=" + escapeUriComponent(label);
  return path;
}

}  // namespace routes

void addTopicsRoutes(ScreenRegistry& screens) {
  screens.add("/topics/:slug", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<TopicFeedScreen>(services, match.text("slug"),
                                             match.queryValue("label"));
  });
}

}  // namespace orvane
