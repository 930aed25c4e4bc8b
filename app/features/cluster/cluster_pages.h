// The shared page of each story cluster: one ClusterPageState per cluster id in the
// container's keyed family, built on first use by the cluster screen or the reader's
// section and loaded once by ClusterRepository::fetchCluster. It changes only when
// discarded ("Riprova"): ClusterPages drops it and tells every ClusterPageWatch, which
// moves to the new page, so that the screen and the section of one id always show the
// same state. Pages are discarded only through ClusterPages, never by the container's
// discard directly, so that no watcher is left with a page that is gone.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "core/api/api_exception.h"
#include "core/models/feed_page.h"
#include "core/state/holder_watch.h"
#include "core/state/keyed_holders.h"
#include "core/state/state_holder.h"

namespace orvane {

class ServiceContainer;

class ClusterPageState : public StateHolder<ClusterPage> {
 public:
  // Starts loading the page at once.
  ClusterPageState(ServiceContainer& services, std::int64_t id);
};

// The family's front: where the pages are found and discarded.
class ClusterPages : public KeyedHolders<std::int64_t, ClusterPageState> {
 public:
  using KeyedHolders::KeyedHolders;
};

// Follows the page of one id: onChange runs after every change of it, and when a
// discard put a new page (loading) in its place.
class ClusterPageWatch : public HolderWatch<ClusterPageState> {
 public:
  ClusterPageWatch(ClusterPages& pages, std::int64_t id, std::function<void()> onChange);

  // Discards the page, for every watcher of it.
  void retry();

 private:
  ClusterPages& pages_;
  std::int64_t id_;
};

// The ApiException inside `failure`, if it is one.
std::optional<ApiException> apiFailure(const std::exception_ptr& failure);

}  // namespace orvane
