// SearchController: the state holder of the search. Only a submitted text searches: the
// first page of results for the trimmed text, then further pages on request, without
// the articles already listed. The state lives as long as the holder, so the search
// screen shows the last results again when it is opened anew.
//
// Searches may overlap; the newest one wins. The answer of a search that a newer search
// has superseded is dropped, and so is the answer of a next page asked for before that
// newer search.
#pragma once

#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/state/state_holder.h"
#include "features/search/search_state.h"

namespace orvane {

class SearchRepository;
class ServiceContainer;

class SearchController : public StateHolder<SearchState> {
 public:
  // Texts shorter than this (in UTF-16 code units, once trimmed) send no request.
  static constexpr std::size_t kMinQueryLength = 2;

  explicit SearchController(ServiceContainer& services);
  explicit SearchController(SearchRepository& repository);

  // The first page for `text`; a failure of the service becomes the state's error, any
  // other failure is raised.
  Task<void> search(std::string text);
  // The next page of the current results; nothing while one is loading or at the end.
  Task<void> loadMore();

 private:
  SearchRepository& repository_;
  // The ticket of the newest search: stale once another search began.
  std::optional<LoadTicket> searchTicket_;
};

}  // namespace orvane
