// The state of the main feed: the articles shown, the cursor of the next page, and the
// flags the feed screen draws (a next page loading, offline, the selected category).
// Immutable: every change builds a new one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/article.h"

namespace orvane {

// The changes FeedState::copyWith can make; a field not given stays as it is, except that
// clearNextCursor drops the cursor whatever nextCursor says.
struct FeedStateChanges {
  std::optional<std::vector<Article>> items;
  std::optional<std::string> nextCursor;
  bool clearNextCursor = false;
  std::optional<bool> isLoadingMore;
  std::optional<bool> isOffline;
};

struct FeedState {
  std::vector<Article> items;             // the pages received so far, in order
  std::optional<std::string> nextCursor;  // none on the last page and for the local copy
  bool isLoadingMore = false;
  bool isOffline = false;               // the items are the local copy or an older list
  std::optional<std::string> category;  // none: all articles

  // The category is always kept: only a new FeedState selects another.
  FeedState copyWith(FeedStateChanges changes) const&;
  FeedState copyWith(FeedStateChanges changes) &&;
};

}  // namespace orvane
