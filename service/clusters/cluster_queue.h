// Places newly stored articles into their story clusters soon after, on the main loop
// once it is idle, so that no answer waits for it; batches that come close together
// are placed together.
#pragma once

#include <glib.h>

#include <cstdint>
#include <vector>

namespace orvane::service {

class StoryClusters;

class ClusterQueue {
 public:
  explicit ClusterQueue(StoryClusters& clusters) : clusters_(clusters) {}
  ~ClusterQueue();
  ClusterQueue(const ClusterQueue&) = delete;
  ClusterQueue& operator=(const ClusterQueue&) = delete;

  void add(const std::vector<std::int64_t>& articleIds);

 private:
  static gboolean placeWaiting(gpointer self);

  StoryClusters& clusters_;
  std::vector<std::int64_t> waiting_;
  guint idle_ = 0;
};

}  // namespace orvane::service
