// The gateway to the service's feed: one page of articles per call, of all of them, of
// one category or of one topic; the unread counts and marking a list read. No state, no cache;
// failures as ContentRequests gives them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "content/content_requests.h"
#include "core/async/task.h"
#include "core/models/feed_page.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

// The user's unread articles: all of them, and per category of their sources.
struct UnreadCounts {
  std::int64_t total = 0;
  std::map<std::string, std::int64_t> byCategory;

  bool operator==(const UnreadCounts&) const = default;
};

struct FeedQuery {
  std::optional<std::string> cursor;
  std::optional<std::string> category;
  std::optional<std::string> topic;
};

class FeedRepository {
 public:
  explicit FeedRepository(ServiceContainer& services);
  explicit FeedRepository(ApiClient& api);

  Task<FeedPage> fetchFeed(FeedQuery query = {});
  Task<UnreadCounts> fetchUnreadCounts();
  // Marks read the articles of `category` (all without one) from `until` back (all
  // without it), batch after batch as the service bounds them; at most kMaxMarkBatches.
  Task<void> markAllRead(std::optional<std::string> category, std::optional<std::int64_t> until);

  static constexpr int kMaxMarkBatches = 50;

 private:
  ContentRequests requests_;
};

}  // namespace orvane
