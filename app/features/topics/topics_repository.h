// The gateway to the service's topics: the overview of followed and trending ones, and
// following and unfollowing one. No state, no cache; failures as ContentRequests gives
// them.
#pragma once

#include <cstddef>
#include <string>

#include "content/content_requests.h"
#include "core/async/task.h"
#include "core/models/topic.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

// The overview as the screens get it: each list at most kMaxListedTopics long, and how
// many more of each the service has.
struct TopicsListing {
  TopicsOverview overview;
  std::size_t omittedFollowed = 0;
  std::size_t omittedTrending = 0;
};

class TopicsRepository {
 public:
  // Per list: more than a person goes through; the rest of a longer list is not read.
  static constexpr std::size_t kMaxListedTopics = 200;

  explicit TopicsRepository(ServiceContainer& services);
  explicit TopicsRepository(ApiClient& api);

  Task<TopicsListing> fetchTopics();
  Task<void> follow(std::string slug);
  Task<void> unfollow(std::string slug);

 private:
  ContentRequests requests_;
};

}  // namespace orvane
