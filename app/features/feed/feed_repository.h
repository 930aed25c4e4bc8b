// The gateway to the service's feed: one page of articles per call, of all of them, of
// one category or of one topic. No state, no cache; failures as ContentRequests gives
// them.
#pragma once

#include <optional>
#include <string>

#include "content/content_requests.h"
#include "core/async/task.h"
#include "core/models/feed_page.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

struct FeedQuery {
  std::optional<std::string> cursor;
  std::optional<std::string> category;
  std::optional<std::string> topic;
};

class FeedRepository {
 public:
  explicit FeedRepository(ServiceContainer& services);
  explicit FeedRepository(ApiClient& api);

  Task<FeedPage> fetchFeed(FeedQuery query = {});

 private:
  ContentRequests requests_;
};

}  // namespace orvane
