// The articles of one topic as its feed screen shows them: the pages received so far
// and the cursor of the next. Immutable: every change builds a new one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/article.h"

namespace orvane {

// The changes TopicFeedState::copyWith can make; a field not given stays as it is, except
// that clearNextCursor drops the cursor whatever nextCursor says.
struct TopicFeedStateChanges {
  std::optional<bool> isLoadingMore;
  std::optional<std::vector<Article>> items;
  std::optional<std::string> nextCursor;
  bool clearNextCursor = false;
};

struct TopicFeedState {
  std::vector<Article> items;
  std::optional<std::string> nextCursor;  // none on the last page
  bool isLoadingMore = false;

  TopicFeedState copyWith(TopicFeedStateChanges changes) const;
};

}  // namespace orvane
