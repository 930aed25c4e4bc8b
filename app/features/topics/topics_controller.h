// TopicsController: the one state holder of the user's topics overview (followed and
// trending), shared by the topics section and every topic feed. It loads on first use;
// following and unfollowing go to the service first and then change the overview in
// place, without a reload; made while no overview is loaded, they reload it instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/async/task.h"
#include "core/models/topic.h"
#include "core/state/state_holder.h"

namespace orvane {

class TopicsRepository;
class ServiceContainer;

class TopicsController : public StateHolder<TopicsOverview> {
 public:
  // Starts the first load at once.
  explicit TopicsController(ServiceContainer& services);
  explicit TopicsController(TopicsRepository& repository);

  // Loading, then the service's overview or its failure as the error state.
  Task<void> refresh();
  // The topics of each list the service listed past the ones loaded (TopicsRepository cuts
  // the lists).
  std::size_t omittedFollowed() const { return omittedFollowed_; }
  std::size_t omittedTrending() const { return omittedTrending_; }
  // The service's failure reaches the caller and changes nothing. The topic joins the
  // followed list at its place by label, ignoring case, and leaves the trending list; a
  // topic that is not trending joins with its slug as label and count 0.
  Task<void> follow(std::string slug);
  // Like follow; the topic leaves the followed list only: it shows up as trending again
  // after a refresh, if the service lists it.
  Task<void> unfollow(std::string slug);

 private:
  // The repository's overview, noting how much of it was left out.
  Task<TopicsOverview> _fetch();
  // After a change the service accepted: the overview to change in place, or none while
  // none is loaded, when a reload of the whole overview starts instead.
  const TopicsOverview* _overviewToChange();

  TopicsRepository& repository_;
  std::size_t omittedFollowed_ = 0;
  std::size_t omittedTrending_ = 0;
  std::uint64_t fetches_ = 0;  // the newest fetch alone sets the omitted counts
};

}  // namespace orvane
