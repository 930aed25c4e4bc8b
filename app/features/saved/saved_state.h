// The saved articles as the saved section shows them: the list, whether it comes from the
// local store because the service could not be reached, and the paging of the service's
// list. Immutable: every change builds a new one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/article.h"

namespace orvane {

struct SavedState {
  // In the order the service or the local store delivered them, most recently saved first.
  std::vector<Article> items;
  bool isOffline = false;
  // The cursor of the service's next page; none on the last page and for the local list.
  std::optional<std::string> nextCursor;
  bool isLoadingMore = false;
};

}  // namespace orvane
