/*
 * Loads a cluster's page on construction and lets watchers follow it by id. A retry discards the
 * page through ClusterPages instead of reloading it in place.
 */
#include "features/cluster/cluster_pages.h"

#include <utility>

#include "core/service_container.h"
#include "features/cluster/cluster_repository.h"

namespace orvane {

ClusterPageState::ClusterPageState(ServiceContainer& services, std::int64_t id) {
  load(services.get<ClusterRepository>().fetchCluster(id));
}

ClusterPageWatch::ClusterPageWatch(ClusterPages& pages, std::int64_t id,
                                   std::function<void()> onChange)
    : HolderWatch(
          pages.signalDiscarded(), [&pages, id]() -> ClusterPageState& { return pages.get(id); },
          std::move(onChange)),
      pages_(pages),
      id_(id) {}

void ClusterPageWatch::retry() {
  pages_.discard(id_);
}

// Rethrowing is the way to see the type inside an exception_ptr. A null pointer, or an exception
// of another type, gives none.
std::optional<ApiException> apiFailure(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const ApiException& error) {
    return error;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace orvane
