/*
 * Ties the reader's path to its screen; article() writes addresses that the registered pattern
 * matches, such as "/article/42", so both must change together.
 */
#include "features/article/article_routes.h"

#include "features/article/article_screen.h"

namespace orvane {

namespace routes {

std::string article(std::int64_t id) {
  return "/article/" + std::to_string(id);
}

}  // namespace routes

void addArticleRoutes(ScreenRegistry& screens) {
  screens.add("/article/:id", [](ServiceContainer& services, const RouteMatch& match) {
    return std::make_unique<ArticleScreen>(services, match.integer("id"));
  });
}

}  // namespace orvane
