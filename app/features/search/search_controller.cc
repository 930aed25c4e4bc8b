/*
 * Runs searches and next pages as coroutines that publish a state before and after waiting for the
 * repository. Since newer searches can start during the wait, each task holds a ticket from
 * beginLoad and publishes its answer only while that ticket is still valid. loadMore reuses the
 * ticket of the search whose results it continues.
 */
#include "features/search/search_controller.h"

#include <exception>
#include <utility>

#include "core/api/api_exception.h"
#include "core/service_container.h"
#include "features/search/search_repository.h"
#include "text/unicode_text.h"

namespace orvane {

namespace {

SearchState searched(std::string query) {
  SearchState state;
  state.query = std::move(query);
  state.hasSearched = true;
  return state;
}

}  // namespace

SearchController::SearchController(ServiceContainer& services)
    : SearchController(services.get<SearchRepository>()) {}

SearchController::SearchController(SearchRepository& repository)
    : StateHolder(AsyncValue<SearchState>::data(SearchState{})), repository_(repository) {}

Task<void> SearchController::search(std::string text) {
  // Taken before the length check, so even a text that is too short supersedes a search still
  // under way.
  LoadTicket ticket = beginLoad();
  searchTicket_ = ticket;
  SearchState next = searched(trimWhiteSpace(text));
  // "  a " is trimmed to one unit and refused; a single emoji outside the basic plane counts as
  // two and passes.
  if (utf16Length(next.query) < kMinQueryLength) {
    next.error = "Inserisci almeno 2 caratteri.";
    publish(AsyncValue<SearchState>::data(std::move(next)));
    co_return;
  }
  // Copied out because next is moved into the published state, while the query is needed again for
  // the request and the answer.
  const std::string query = next.query;
  next.isLoading = true;
  publish(AsyncValue<SearchState>::data(std::move(next)));
  SearchState answer = searched(query);
  try {
    FeedPage page = co_await repository_.search(query);
    answer.items = std::move(page.items);
    answer.nextCursor = std::move(page.nextCursor);
    answer.total = page.total;
  } catch (const ApiException& error) {
    answer.error = error.message();
  }
  if (ticket) publish(AsyncValue<SearchState>::data(std::move(answer)));
}

Task<void> SearchController::loadMore() {
  const SearchState* shown = value().valueOrNull();
  if (!shown || !shown->canLoadMore() || !searchTicket_) co_return;
  // A copy, as a newer search overwrites searchTicket_ during the wait; the copy then turns stale
  // and exposes the outdated page.
  const LoadTicket ticket = *searchTicket_;
  // publish replaces the state that shown points into, so the results are copied before it.
  SearchState results = *shown;
  SearchState loading = results;
  loading.isLoadingMore = true;
  loading.error.reset();
  publish(AsyncValue<SearchState>::data(std::move(loading)));
  std::optional<FeedPage> page;
  std::optional<std::string> failure;
  std::exception_ptr unexpected;
  try {
    page = co_await repository_.search(results.query, results.nextCursor);
  } catch (const ApiException& error) {
    failure = error.message();
  } catch (...) {
    // Held back until the results have been published again; rethrowing here would leave the state
    // marked as loading more.
    unexpected = std::current_exception();
  }
  // A newer search replaced the results this page continues.
  if (!ticket) co_return;
  if (failure || unexpected) {
    // The cursor stays, so the next attempt asks for the same page.
    if (failure) results.error = std::move(failure);
    publish(AsyncValue<SearchState>::data(std::move(results)));
    if (unexpected) std::rethrow_exception(unexpected);
    co_return;
  }
  results.appendPage(std::move(page->items), std::move(page->nextCursor));
  publish(AsyncValue<SearchState>::data(std::move(results)));
}

}  // namespace orvane
