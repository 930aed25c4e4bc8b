#include "features/feed/feed_repository.h"

#include <utility>

#include "core/api/api_client.h"
#include "core/service_container.h"

namespace orvane {

FeedRepository::FeedRepository(ServiceContainer& services)
    : FeedRepository(services.get<ApiClient>()) {}

FeedRepository::FeedRepository(ApiClient& api) : requests_(api) {}

Task<FeedPage> FeedRepository::fetchFeed(FeedQuery query) {
  return requests_.fetchPage(
      "/feed", buildFeedQuery(query.cursor, kContentPageSize, query.category, query.topic));
}

}  // namespace orvane
