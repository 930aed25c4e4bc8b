#include "features/cluster/cluster_pages.h"

#include <utility>

#include "core/service_container.h"
#include "features/cluster/cluster_repository.h"

namespace orvane {

ClusterPageState::ClusterPageState(ServiceContainer& services, std::int64_t id) {
  load(services.get<ClusterRepository>().fetchCluster(id));
}

ClusterPages::ClusterPages(ServiceContainer& services) : services_(services) {}

ClusterPageState& ClusterPages::page(std::int64_t id) {
  return services_.get<ClusterPageState>(id);
}

void ClusterPages::discard(std::int64_t id) {
  services_.discard<ClusterPageState>(id);
  discarded_.emit();
}

void ClusterPages::discardAll() {
  services_.discardFamily<ClusterPageState>();
  discarded_.emit();
}

ClusterPageWatch::ClusterPageWatch(ClusterPages& pages, std::int64_t id,
                                   std::function<void()> onChange)
    : pages_(pages), id_(id), onChange_(std::move(onChange)) {
  pages_.signalDiscarded().connect(sigc::mem_fun(*this, &ClusterPageWatch::onDiscarded));
  follow();
}

ClusterPageWatch::~ClusterPageWatch() {
  changed_.disconnect();
}

void ClusterPageWatch::retry() {
  pages_.discard(id_);
}

void ClusterPageWatch::follow() {
  page_ = &pages_.page(id_);
  changed_ = page_->signalChanged().connect([this] { onChange_(); });
}

void ClusterPageWatch::onDiscarded() {
  // Still connected: another id's page went, not this one.
  if (changed_.connected()) return;
  follow();
  onChange_();
}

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
