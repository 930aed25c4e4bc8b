// The state of the search: the last query, the results so far, the cursor of the next
// page, what is loading, whether anything was searched, and the message shown instead of
// the results. Immutable: every change builds a new one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/article.h"

namespace orvane {

// What SearchState::copyWith may change besides isLoadingMore; a field not given stays,
// except that clearNextCursor and clearError drop their field whatever else is given.
struct SearchStateChanges {
  std::optional<std::vector<Article>> items;
  std::optional<std::string> nextCursor;
  std::optional<std::string> error;
  bool clearNextCursor = false;
  bool clearError = false;
};

struct SearchState {
  std::string query;  // trimmed
  std::vector<Article> items;
  std::optional<std::string> nextCursor;  // none: no more pages
  bool isLoading = false;                 // the first page is being fetched
  bool isLoadingMore = false;             // a further page is being fetched
  bool hasSearched = false;
  std::optional<std::string> error;

  // query, isLoading and hasSearched are always kept; isLoadingMore is always given.
  SearchState copyWith(bool isLoadingMore, SearchStateChanges changes = {}) const;
};

}  // namespace orvane
