/*
 * Publishes a topic's list page by page. Requests go through _fetch() with slug_ and a cursor,
 * which is absent for the first page. A refresh and a next page may overlap, and the holder may
 * end while either waits, so both coroutines check a ticket or token after co_await before they
 * touch the object again.
 */
#include "features/topics/topic_feed_controller.h"

#include <utility>

#include "core/api/api_exception.h"
#include "core/service_container.h"
#include "features/feed/feed_repository.h"

namespace orvane {

namespace {

TopicFeedState firstPageState(FeedPage page) {
  TopicFeedState state;
  state.items = std::move(page.items);
  state.nextCursor = std::move(page.nextCursor);
  return state;
}

}  // namespace

TopicFeedController::TopicFeedController(ServiceContainer& services, const std::string& slug)
    : TopicFeedController(services.get<FeedRepository>(), slug) {}

TopicFeedController::TopicFeedController(FeedRepository& repository, std::string slug)
    : repository_(repository), slug_(std::move(slug)) {
  load(_firstPage());
}

Task<FeedPage> TopicFeedController::_fetch(std::optional<std::string> cursor) {
  return repository_.fetchFeed({.cursor = std::move(cursor), .topic = slug_});
}

Task<TopicFeedState> TopicFeedController::_firstPage() {
  co_return firstPageState(co_await _fetch(std::nullopt));
}

Task<void> TopicFeedController::refresh() {
  LoadTicket ticket = beginLoad();
  std::exception_ptr failure;
  try {
    FeedPage page = co_await _fetch(std::nullopt);
    if (ticket) publish(AsyncValue<TopicFeedState>::data(firstPageState(std::move(page))));
    co_return;
  } catch (const ApiException&) {
    failure = std::current_exception();
  }
  if (!ticket) co_return;
  const TopicFeedState* shown = value().valueOrNull();
  if (shown != nullptr && !shown->items.empty()) co_return;
  publish(AsyncValue<TopicFeedState>::error(failure, currentStackTrace()));
}

Task<void> TopicFeedController::loadMore() {
  const TopicFeedState* shown = value().valueOrNull();
  if (shown == nullptr || !shown->canLoadMore()) co_return;
  LifetimeToken alive = lifetime();
  // The cursor and the state are copied first, because publish() replaces the value that the
  // pointer refers to.
  const std::string cursor = *shown->nextCursor;
  TopicFeedState loading = *shown;
  // The flag goes out before the request, so a second loadMore() in the meantime ends at
  // canLoadMore().
  loading.isLoadingMore = true;
  publish(AsyncValue<TopicFeedState>::data(std::move(loading)));
  std::optional<FeedPage> page;
  std::exception_ptr failure;
  try {
    page = co_await _fetch(cursor);
  } catch (...) {
    // Any failure is held until the loading flag is down again, else the list would seem to load
    // for ever; one that is not the service's is raised after that.
    failure = std::current_exception();
  }
  if (!alive) co_return;
  // A list that a refresh replaced meanwhile is not continued.
  const TopicFeedState* current = value().valueOrNull();
  if (current == nullptr || !current->awaitsPageAfter(cursor)) co_return;
  // Built from the value as it is now, not from the one read before the wait.
  TopicFeedState next = *current;
  if (!page) {
    // The cursor stays, so the next attempt asks for the same page.
    next.isLoadingMore = false;
    publish(AsyncValue<TopicFeedState>::data(std::move(next)));
    if (!isApiException(failure)) std::rethrow_exception(failure);
    co_return;
  }
  next.appendPage(std::move(page->items), std::move(page->nextCursor));
  publish(AsyncValue<TopicFeedState>::data(std::move(next)));
}

}  // namespace orvane
