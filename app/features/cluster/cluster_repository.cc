/*
 * Fetches one cluster with a single GET and reads the object it answers into a ClusterPage, so id
 * 7 asks for "/clusters/7".
 */
#include "features/cluster/cluster_repository.h"

#include <string>

#include "core/api/answer_content.h"
#include "core/api/api_client.h"
#include "core/service_container.h"

namespace orvane {

ClusterRepository::ClusterRepository(ServiceContainer& services)
    : ClusterRepository(services.get<ApiClient>()) {}

ClusterRepository::ClusterRepository(ApiClient& api) : requests_(api) {}

Task<ClusterPage> ClusterRepository::fetchCluster(std::int64_t id) {
  co_return readAnswerAs<ClusterPage>(
      co_await requests_.fetchObject(makeRequest("GET", "/clusters/" + std::to_string(id))));
}

}  // namespace orvane
