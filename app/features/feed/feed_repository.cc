/*
 * Translates feed operations into service requests and checks the JSON that comes back. Pages go
 * straight through ContentRequests, while unread counts and batch marking read the answer's fields
 * here.
 */
#include "features/feed/feed_repository.h"

#include <algorithm>
#include <utility>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/models/shown_lengths.h"
#include "core/service_container.h"

namespace orvane {

FeedRepository::FeedRepository(ServiceContainer& services)
    : FeedRepository(services.get<ApiClient>()) {}

FeedRepository::FeedRepository(ApiClient& api) : requests_(api) {}

Task<FeedPage> FeedRepository::fetchFeed(FeedQuery query) {
  return requests_.fetchPage(
      "/feed", buildFeedQuery(query.cursor, kContentPageSize, query.category, query.topic));
}

Task<UnreadCounts> FeedRepository::fetchUnreadCounts() {
  nlohmann::json answer = co_await requests_.fetchObject(makeRequest("GET", "/feed/unread"));
  UnreadCounts counts;
  auto total = answer.find("total");
  // The total is required and its absence fails the call; the categories are optional, and a
  // malformed entry among them is skipped without losing the others.
  if (total == answer.end() || !total->is_number_integer()) throw ApiException::unexpectedContent;
  // A negative count becomes 0: a total of -3 is stored as 0.
  counts.total = std::max<std::int64_t>(0, total->get<std::int64_t>());
  auto categories = answer.find("categories");
  if (categories != answer.end() && categories->is_object()) {
    for (const auto& [category, count] : categories->items()) {
      if (count.is_number_integer() && category.size() <= kMaxCategoryLength) {
        counts.byCategory[category] = std::max<std::int64_t>(0, count.get<std::int64_t>());
      }
    }
  }
  co_return counts;
}

Task<void> FeedRepository::markAllRead(std::optional<std::string> category,
                                       std::optional<std::int64_t> until) {
  // Each round sends the same category and limit, built anew because the request is moved away. An
  // answer whose "more" is missing, not a boolean or false ends the loop.
  for (int batch = 0; batch < kMaxMarkBatches; ++batch) {
    HttpRequest request = makeRequest("POST", "/feed/read");
    if (category) request.query.emplace_back("category", *category);
    if (until) request.query.emplace_back("until", std::to_string(*until));
    nlohmann::json answer = co_await requests_.fetchObject(std::move(request));
    auto more = answer.find("more");
    if (more == answer.end() || !more->is_boolean() || !more->get<bool>()) co_return;
  }
}

}  // namespace orvane
