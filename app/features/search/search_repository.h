// The gateway to the service's search: one page of results per call. No state, no
// cache; failures as ContentRequests gives them.
#pragma once

#include <optional>
#include <string>

#include "content/content_requests.h"
#include "core/async/task.h"
#include "core/models/feed_page.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

class SearchRepository {
 public:
  explicit SearchRepository(ServiceContainer& services);
  explicit SearchRepository(ApiClient& api);

  // The first page of results without a cursor.
  Task<FeedPage> search(std::string query, std::optional<std::string> cursor = std::nullopt);

 private:
  ContentRequests requests_;
};

}  // namespace orvane
