// The articles of one topic as its feed screen shows them: the pages received so far
// and the cursor of the next. Immutable: every change builds a new one.
#pragma once

#include "core/models/article.h"
#include "core/state/paged_list.h"

namespace orvane {

struct TopicFeedState : PagedList<Article> {};

}  // namespace orvane
