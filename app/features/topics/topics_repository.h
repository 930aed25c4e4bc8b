// The gateway to the service's topics: the overview of followed and trending ones, and
// following and unfollowing one. No state, no cache; failures as ContentRequests gives
// them.
#pragma once

#include <string>

#include "content/content_requests.h"
#include "core/async/task.h"
#include "core/models/topic.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

class TopicsRepository {
 public:
  explicit TopicsRepository(ServiceContainer& services);
  explicit TopicsRepository(ApiClient& api);

  Task<TopicsOverview> fetchTopics();
  Task<void> follow(std::string slug);
  Task<void> unfollow(std::string slug);

 private:
  ContentRequests requests_;
};

}  // namespace orvane
