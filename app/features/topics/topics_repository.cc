#include "features/topics/topics_repository.h"

#include <utility>

#include "core/api/answer_content.h"
#include "core/api/api_client.h"
#include "core/service_container.h"
#include "core/utils/glib_text.h"

namespace orvane {

namespace {

std::string followPath(const std::string& slug) {
  return "/topics/" + escapeUriComponent(slug) + "/follow";
}

}  // namespace

TopicsRepository::TopicsRepository(ServiceContainer& services)
    : TopicsRepository(services.get<ApiClient>()) {}

TopicsRepository::TopicsRepository(ApiClient& api) : requests_(api) {}

Task<TopicsListing> TopicsRepository::fetchTopics() {
  HttpRequest request = makeRequest("GET", "/topics");
  request.maxListItems = kMaxListedTopics;
  HttpResponse response = co_await requests_.fetchObjectAnswer(std::move(request));
  co_return TopicsListing{readAnswerAs<TopicsOverview>(response.data),
                          response.droppedFrom("followed"), response.droppedFrom("trending")};
}

Task<void> TopicsRepository::follow(std::string slug) {
  return requests_.sendNoContent("PUT", followPath(slug));
}

Task<void> TopicsRepository::unfollow(std::string slug) {
  return requests_.sendNoContent("DELETE", followPath(slug));
}

}  // namespace orvane
