#include "features/home/per_user_state.h"

#include "features/briefing/briefing_archive_controller.h"
#include "features/briefing/briefing_today_controller.h"
#include "features/cluster/cluster_pages.h"
#include "features/feed/feed_controller.h"
#include "features/saved/saved_controller.h"
#include "features/search/search_controller.h"
#include "features/settings/briefing_settings_controller.h"
#include "features/sources/sources_controller.h"
#include "features/sources/user_tags.h"
#include "features/topics/topic_feed_controller.h"
#include "features/topics/topics_controller.h"

namespace orvane {

PerUserState::PerUserState(ServiceContainer& services) : services_(services) {
  // The holders of the feed, the saved articles, the sources, the search and the topics
  // are listed here, one add<…>() each.
  add<FeedController>();
  add<SavedController>();
  add<SourcesController>();
  add<UserTags>();
  add([](ServiceContainer& services) { services.get<ClusterPages>().discardAll(); });
  add<SearchController>();
  // Today's briefing and the archive are the signed-in user's too.
  add<BriefingTodayController>();
  add<BriefingArchiveController>();
  add<TopicsController>();
  // So are the briefing settings: the next user never sees the previous one's time.
  add<BriefingSettingsController>();
  add([](ServiceContainer& services) { services.get<TopicFeeds>().discardAll(); });
}

void PerUserState::add(Discard discard) {
  discards_.push_back(std::move(discard));
}

void PerUserState::discardAll() {
  // A discarded holder's destructor may add to the list: walk a copy.
  auto discards = discards_;
  for (const auto& discard : discards) discard(services_);
}

}  // namespace orvane
