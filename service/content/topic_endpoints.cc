/*
 * Serves the signed-in user's topic lists and the switch that follows or unfollows a topic. The
 * user comes from the request's session and the topic from the path, and the work itself is done
 * by the topic store. Both switches check first that the topic exists, then answer without a body.
 * Repeating either one is harmless, since the store ignores a duplicate insert and a delete that
 * matches no row.
 */
#include "content/topic_endpoints.h"

#include "http/api_error.h"
#include "store/clock.h"

namespace orvane::service {

namespace {

// A followed topic counts the articles of the last week; trending are the topics with the most
// articles of the last day, at most a dozen.
constexpr std::int64_t kRecentMilliseconds = 7LL * 24 * 3600 * 1000;
constexpr std::int64_t kTrendingMilliseconds = 24LL * 3600 * 1000;
constexpr int kTrendingTopics = 12;

nlohmann::json countsJson(const std::vector<TopicCount>& topics) {
  nlohmann::json list = nlohmann::json::array();
  for (const TopicCount& topic : topics) {
    list.push_back({{"slug", topic.slug}, {"label", topic.label}, {"count", topic.count}});
  }
  return list;
}

Response overview(ContentServices& content, const Request& request) {
  std::int64_t user = request.session().userId;
  // Read once, so that the two windows are measured back from the same moment.
  const std::int64_t now = nowMilliseconds();
  nlohmann::json body = {
      {"followed", countsJson(content.topics.followed(user, now - kRecentMilliseconds))},
      {"trending",
       countsJson(content.topics.trending(user, now - kTrendingMilliseconds, kTrendingTopics))}};
  return Response::json(200, body);
}

// Returns a reference into `request.params`, valid only as long as the request. An unknown slug
// throws before the caller touches the store's follow list.
const std::string& knownSlug(ContentServices& content, const Request& request) {
  const std::string& slug = request.params.at("slug");
  if (!content.topics.exists(slug)) throw ApiError(404, "not_found", "Argomento non trovato.");
  return slug;
}

Response follow(ContentServices& content, const Request& request) {
  content.topics.follow(request.session().userId, knownSlug(content, request), nowMilliseconds());
  return Response::noContent();
}

Response unfollow(ContentServices& content, const Request& request) {
  // The 404 is for topics that do not exist; unfollowing an existing topic that the user does not
  // follow still answers with no content.
  content.topics.unfollow(request.session().userId, knownSlug(content, request));
  return Response::noContent();
}

}  // namespace

void addTopicEndpoints(Router& router, ContentServices& content) {
  router.add("GET", "/topics", Access::bearer, handlerFor(content, overview));
  router.add("PUT", "/topics/{slug}/follow", Access::bearer, handlerFor(content, follow));
  router.add("DELETE", "/topics/{slug}/follow", Access::bearer, handlerFor(content, unfollow));
}

}  // namespace orvane::service
