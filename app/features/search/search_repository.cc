/*
 * Combines the search text and the paging parameters into one query and requests a page of
 * "/search" with it. An empty or short text is sent as it is: SearchController checks the length
 * before calling.
 */
#include "features/search/search_repository.h"

#include <utility>

#include "core/api/api_client.h"
#include "core/service_container.h"

namespace orvane {

SearchRepository::SearchRepository(ServiceContainer& services)
    : SearchRepository(services.get<ApiClient>()) {}

SearchRepository::SearchRepository(ApiClient& api) : requests_(api) {}

Task<FeedPage> SearchRepository::search(std::string query, std::optional<std::string> cursor) {
  // "q" first, then the page's own parameters.
  HttpQuery parameters{{"q", std::move(query)}};
  for (auto& parameter : buildFeedQuery(cursor, kContentPageSize)) {
    parameters.push_back(std::move(parameter));
  }
  return requests_.fetchPage("/search", std::move(parameters));
}

}  // namespace orvane
