// The state of the search: the last query, the results so far and their paging, whether
// the first page is loading, whether anything was searched, and the message shown
// instead of the results. Immutable: every change builds a new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/article.h"
#include "core/state/paged_list.h"

namespace orvane {

struct SearchState : PagedList<Article> {
  std::string query;       // trimmed
  bool isLoading = false;  // the first page is being fetched
  bool hasSearched = false;
  std::optional<std::int64_t> total;  // as the service counted them, when it did
  std::optional<std::string> error;
};

}  // namespace orvane
