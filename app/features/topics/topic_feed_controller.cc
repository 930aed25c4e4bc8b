#include "features/topics/topic_feed_controller.h"

#include <unordered_set>
#include <utility>

#include "core/api/api_exception.h"
#include "core/service_container.h"
#include "features/feed/feed_repository.h"

namespace orvane {

namespace {

TopicFeedState firstPageState(FeedPage page) {
  return {.items = std::move(page.items), .nextCursor = std::move(page.nextCursor)};
}

// `listed` followed by the articles of `page` that it lacks, in the page's order.
std::vector<Article> appendedNew(std::vector<Article> listed, std::vector<Article> page) {
  std::unordered_set<std::int64_t> ids;
  for (const Article& article : listed) ids.insert(article.id);
  for (Article& article : page) {
    if (ids.insert(article.id).second) listed.push_back(std::move(article));
  }
  return listed;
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
  if (shown == nullptr || !shown->nextCursor || shown->isLoadingMore) co_return;
  LifetimeToken alive = lifetime();
  const std::string cursor = *shown->nextCursor;
  publish(AsyncValue<TopicFeedState>::data(shown->copyWith({.isLoadingMore = true})));
  std::optional<FeedPage> page;
  std::exception_ptr failure;
  try {
    page = co_await _fetch(cursor);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  // A list that a refresh replaced meanwhile is not continued.
  const TopicFeedState* current = value().valueOrNull();
  if (current == nullptr || !current->isLoadingMore || current->nextCursor != cursor) co_return;
  if (!page) {
    // The cursor stays, so the next attempt asks for the same page.
    publish(AsyncValue<TopicFeedState>::data(current->copyWith({.isLoadingMore = false})));
    if (!isApiException(failure)) std::rethrow_exception(failure);
    co_return;
  }
  const bool lastPage = !page->nextCursor;
  std::vector<Article> items = appendedNew(current->items, std::move(page->items));
  publish(
      AsyncValue<TopicFeedState>::data(current->copyWith({.isLoadingMore = false,
                                                          .items = std::move(items),
                                                          .nextCursor = std::move(page->nextCursor),
                                                          .clearNextCursor = lastPage})));
}

}  // namespace orvane
