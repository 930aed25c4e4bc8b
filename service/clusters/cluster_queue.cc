/*
 * Collects article ids and hands them to StoryClusters in one GLib idle callback. A nonzero idle_
 * means a callback is pending: add() schedules one only when none is, and the destructor removes
 * it so that it can't run on a destroyed queue.
 */
#include "clusters/cluster_queue.h"

#include <string>

#include "clusters/story_clusters.h"
#include "log/print_line.h"

namespace orvane::service {

ClusterQueue::~ClusterQueue() {
  if (idle_ != 0) g_source_remove(idle_);
}

void ClusterQueue::add(const std::vector<std::int64_t>& articleIds) {
  if (articleIds.empty()) return;
  waiting_.insert(waiting_.end(), articleIds.begin(), articleIds.end());
  if (idle_ == 0) idle_ = g_idle_add(placeWaiting, this);
}

gboolean ClusterQueue::placeWaiting(gpointer self) {
  auto* queue = static_cast<ClusterQueue*>(self);
  // Zeroed because G_SOURCE_REMOVE ends this source; an add() made during the placing then
  // schedules a new one.
  queue->idle_ = 0;
  std::vector<std::int64_t> articles = std::move(queue->waiting_);
  queue->waiting_.clear();
  try {
    queue->clusters_.addArticles(articles);
  } catch (const std::exception& error) {
    // They stay unplaced; the next start places them.
    logLine(component::kStoryClusters,
            std::to_string(articles.size()) + " articles not placed: " + error.what());
  }
  return G_SOURCE_REMOVE;
}

}  // namespace orvane::service
