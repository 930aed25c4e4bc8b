// The state of the main feed: the articles shown and their paging, whether they are the
// local copy or an older list shown offline, and the selected category. Immutable: every
// change builds a new one.
#pragma once

#include <optional>
#include <string>

#include "core/models/article.h"
#include "core/state/paged_list.h"

namespace orvane {

// The cursor is none for the local copy too. The category is kept through every change
// of the list: only a new FeedState selects another.
struct FeedState : PagedList<Article> {
  bool isOffline = false;               // the items are the local copy or an older list
  std::optional<std::string> category;  // none: all articles
};

}  // namespace orvane
