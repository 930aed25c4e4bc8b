// TopicFeedController: the articles of one topic, one holder per slug in the container's
// keyed family, kept for the whole run so that reopening a topic shows its list at once.
// It loads the first page on first use; refresh() replaces the list with the first page
// again, loadMore() appends the next one without the articles already listed.
//
// TopicFeeds is the family's front: a screen finds its slug's holder there and learns
// when a discard ("Riprova", a new user's session) put a new one in its place.
#pragma once

#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/models/feed_page.h"
#include "core/state/keyed_holders.h"
#include "core/state/state_holder.h"
#include "features/topics/topic_feed_state.h"

namespace orvane {

class FeedRepository;
class ServiceContainer;

class TopicFeedController : public StateHolder<TopicFeedState> {
 public:
  // Starts loading the first page at once.
  TopicFeedController(ServiceContainer& services, const std::string& slug);
  TopicFeedController(FeedRepository& repository, std::string slug);

  const std::string& slug() const { return slug_; }

  // A failure of the service is dropped while articles are listed, else it becomes the
  // error state; any other failure is raised.
  Task<void> refresh();
  // Nothing while a next page loads or after the last; a failure of the service leaves
  // the list as it was, any other is raised. A refresh meanwhile wins.
  Task<void> loadMore();

 private:
  Task<FeedPage> _fetch(std::optional<std::string> cursor);
  Task<TopicFeedState> _firstPage();

  FeedRepository& repository_;
  std::string slug_;
};

class TopicFeeds : public KeyedHolders<std::string, TopicFeedController> {
 public:
  using KeyedHolders::KeyedHolders;
};

}  // namespace orvane
