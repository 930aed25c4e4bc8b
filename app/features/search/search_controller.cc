#include "features/search/search_controller.h"

#include <exception>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/api/api_exception.h"
#include "core/service_container.h"
#include "features/feed/feed_repository.h"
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
    : SearchController(services.get<FeedRepository>()) {}

SearchController::SearchController(FeedRepository& repository)
    : StateHolder(AsyncValue<SearchState>::data(SearchState{})), repository_(repository) {}

Task<void> SearchController::search(std::string text) {
  LoadTicket ticket = beginLoad();
  searchTicket_ = ticket;
  SearchState next = searched(trimWhiteSpace(text));
  if (utf16Length(next.query) < kMinQueryLength) {
    next.error = "Inserisci almeno 2 caratteri.";
    publish(AsyncValue<SearchState>::data(std::move(next)));
    co_return;
  }
  const std::string query = next.query;
  next.isLoading = true;
  publish(AsyncValue<SearchState>::data(std::move(next)));
  SearchState answer = searched(query);
  try {
    FeedPage page = co_await repository_.search(query);
    answer.items = std::move(page.items);
    answer.nextCursor = std::move(page.nextCursor);
  } catch (const ApiException& error) {
    answer.error = error.message();
  }
  if (ticket) publish(AsyncValue<SearchState>::data(std::move(answer)));
}

Task<void> SearchController::loadMore() {
  const SearchState* shown = value().valueOrNull();
  if (!shown || !shown->nextCursor || shown->isLoadingMore || !searchTicket_) co_return;
  const LoadTicket ticket = *searchTicket_;
  const SearchState before = *shown;
  publish(AsyncValue<SearchState>::data(before.copyWith(true, {.clearError = true})));
  std::optional<FeedPage> page;
  std::optional<std::string> failure;
  std::exception_ptr unexpected;
  try {
    page = co_await repository_.search(before.query, before.nextCursor);
  } catch (const ApiException& error) {
    failure = error.message();
  } catch (...) {
    unexpected = std::current_exception();
  }
  // A newer search replaced the results this page continues.
  if (!ticket) co_return;
  if (failure || unexpected) {
    // The cursor stays, so the next attempt asks for the same page.
    publish(AsyncValue<SearchState>::data(before.copyWith(false, {.error = std::move(failure)})));
    if (unexpected) std::rethrow_exception(unexpected);
    co_return;
  }
  std::unordered_set<std::int64_t> listed;
  for (const Article& article : before.items) listed.insert(article.id);
  std::vector<Article> items = before.items;
  for (Article& article : page->items) {
    if (listed.insert(article.id).second) items.push_back(std::move(article));
  }
  const bool lastPage = !page->nextCursor;
  publish(AsyncValue<SearchState>::data(
      before.copyWith(false, {.items = std::move(items),
                              .nextCursor = std::move(page->nextCursor),
                              .clearNextCursor = lastPage})));
}

}  // namespace orvane
