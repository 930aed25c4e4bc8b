// The shared page of each story cluster: one ClusterPageState per cluster id in the
// container's keyed family, built on first use by the cluster screen or the reader's
// section and loaded once by ClusterRepository::fetchCluster. It changes only when
// discarded ("Riprova"): ClusterPages drops it and tells every ClusterPageWatch, which
// moves to the new page, so that the screen and the section of one id always show the
// same state. Pages are discarded only through ClusterPages, never by the container's
// discard directly, so that no watcher is left with a page that is gone.
#pragma once

#include <sigc++/sigc++.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "core/api/api_exception.h"
#include "core/models/feed_page.h"
#include "core/state/state_holder.h"

namespace orvane {

class ServiceContainer;

class ClusterPageState : public StateHolder<ClusterPage> {
 public:
  // Starts loading the page at once.
  ClusterPageState(ServiceContainer& services, std::int64_t id);
};

// The family's front: where the pages are found and discarded.
class ClusterPages {
 public:
  explicit ClusterPages(ServiceContainer& services);

  ClusterPageState& page(std::int64_t id);
  // The next use of the page of `id` loads it afresh.
  void discard(std::int64_t id);
  // Every page goes (a new user's session).
  void discardAll();

  // Emitted after a discard, once the pages are gone.
  sigc::signal<void()>& signalDiscarded() { return discarded_; }

 private:
  ServiceContainer& services_;
  sigc::signal<void()> discarded_;
};

// Follows the page of one id: onChange runs after every change of it, and when a
// discard put a new page (loading) in its place.
class ClusterPageWatch : public sigc::trackable {
 public:
  ClusterPageWatch(ClusterPages& pages, std::int64_t id, std::function<void()> onChange);
  ~ClusterPageWatch();
  ClusterPageWatch(const ClusterPageWatch&) = delete;
  ClusterPageWatch& operator=(const ClusterPageWatch&) = delete;

  const AsyncValue<ClusterPage>& value() const { return page_->value(); }
  // Discards the page, for every watcher of it.
  void retry();

 private:
  void follow();
  void onDiscarded();

  ClusterPages& pages_;
  std::int64_t id_;
  std::function<void()> onChange_;
  ClusterPageState* page_ = nullptr;
  sigc::connection changed_;
};

// The ApiException inside `failure`, if it is one.
std::optional<ApiException> apiFailure(const std::exception_ptr& failure);

}  // namespace orvane
