// The gateway to the service's story clusters. No state, no cache; failures as
// ContentRequests gives them, a page that cannot be read as ApiException::unexpectedContent.
#pragma once

#include <cstdint>

#include "content/content_requests.h"
#include "core/async/task.h"
#include "core/models/feed_page.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

class ClusterRepository {
 public:
  explicit ClusterRepository(ServiceContainer& services);
  explicit ClusterRepository(ApiClient& api);

  Task<ClusterPage> fetchCluster(std::int64_t id);

 private:
  ContentRequests requests_;
};

}  // namespace orvane
