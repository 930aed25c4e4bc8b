/*
 * Builds the next feed state from the current one and a set of optional changes: a field left
 * unset keeps its value, and the category passes through untouched.
 */
#include "features/feed/feed_state.h"

#include <utility>

namespace orvane {

FeedState FeedState::copyWith(FeedStateChanges changes) const& {
  return FeedState(*this).copyWith(std::move(changes));
}

FeedState FeedState::copyWith(FeedStateChanges changes) && {
  FeedState next = std::move(*this);
  if (changes.items) next.items = std::move(*changes.items);
  if (changes.nextCursor) next.nextCursor = std::move(changes.nextCursor);
  // Checked after the cursor is set, so clearing wins when the changes hold both.
  if (changes.clearNextCursor) next.nextCursor.reset();
  if (changes.isLoadingMore) next.isLoadingMore = *changes.isLoadingMore;
  if (changes.isOffline) next.isOffline = *changes.isOffline;
  return next;
}

}  // namespace orvane
