/*
 * Builds a changed copy of a state: unset changes keep the old values, and clearNextCursor comes
 * last, so it wins over a new cursor.
 */
#include "features/topics/topic_feed_state.h"

#include <utility>

namespace orvane {

TopicFeedState TopicFeedState::copyWith(TopicFeedStateChanges changes) const {
  TopicFeedState next = *this;
  if (changes.isLoadingMore) next.isLoadingMore = *changes.isLoadingMore;
  if (changes.items) next.items = std::move(*changes.items);
  if (changes.nextCursor) next.nextCursor = std::move(changes.nextCursor);
  if (changes.clearNextCursor) next.nextCursor.reset();
  return next;
}

}  // namespace orvane
