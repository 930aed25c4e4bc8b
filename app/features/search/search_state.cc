/*
 * Derives a new search state from an existing one, which stays as it was.
 */
#include "features/search/search_state.h"

#include <utility>

namespace orvane {

SearchState SearchState::copyWith(bool loadingMore, SearchStateChanges changes) const {
  SearchState next;
  next.query = query;
  next.isLoading = isLoading;
  next.hasSearched = hasSearched;
  next.isLoadingMore = loadingMore;
  next.items = changes.items ? std::move(*changes.items) : items;
  // The clear flag wins: a cursor given along with it is ignored. With neither, the old cursor
  // stays; the error follows the same rule.
  if (!changes.clearNextCursor) {
    next.nextCursor = changes.nextCursor ? std::move(changes.nextCursor) : nextCursor;
  }
  if (!changes.clearError) next.error = changes.error ? std::move(changes.error) : error;
  return next;
}

}  // namespace orvane
