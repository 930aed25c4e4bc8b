// The saved articles as the saved section shows them: the list and the paging of the
// service's list, and whether it comes from the local store because the service could
// not be reached. Immutable: every change builds a new one.
#pragma once

#include "core/models/article.h"
#include "core/state/paged_list.h"

namespace orvane {

// The items are in the order the service or the local store delivered them, most
// recently saved first; the local list has no cursor.
struct SavedState : PagedList<Article> {
  bool isOffline = false;
};

}  // namespace orvane
