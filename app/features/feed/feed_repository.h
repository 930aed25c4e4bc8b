// The gateway to the service's content: feed pages, articles, clusters, topics and
// following, the saved list, read marks, search, translation and the deep dive. One
// request per call through the service client; no state, no cache. Failures of the
// client arrive as ApiException; a successful answer of the wrong shape as
// ApiException::invalidResponse; a record of the wrong kind as FormatError.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/api/http_types.h"
#include "core/async/task.h"
#include "core/models/article.h"
#include "core/models/deep_dive.h"
#include "core/models/feed_page.h"
#include "core/models/topic.h"
#include "core/models/translation.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

struct FeedQuery {
  std::optional<std::string> cursor;
  std::optional<std::string> category;
  std::optional<std::string> topic;
};

// "limit", then "cursor", "category" and "topic", each only when given and not empty.
HttpQuery buildFeedQuery(const std::optional<std::string>& cursor, int limit,
                         const std::optional<std::string>& category = std::nullopt,
                         const std::optional<std::string>& topic = std::nullopt);

class FeedRepository {
 public:
  // How long the AI operations may stay silent while the service works.
  static constexpr std::chrono::milliseconds kAiReceiveTimeout{60000};

  explicit FeedRepository(ServiceContainer& services);
  explicit FeedRepository(ApiClient& api,
                          std::chrono::milliseconds aiReceiveTimeout = kAiReceiveTimeout);

  Task<FeedPage> fetchFeed(FeedQuery query = {});
  // One page of the saved list, most recently saved first; the first without a cursor.
  Task<FeedPage> fetchSaved(std::optional<std::string> cursor = std::nullopt);
  Task<FeedPage> search(std::string query, std::optional<std::string> cursor = std::nullopt);
  Task<Article> fetchArticle(std::int64_t id);
  Task<void> markRead(std::int64_t id);
  Task<void> save(std::int64_t id);
  Task<void> unsave(std::int64_t id);
  Task<ClusterPage> fetchCluster(std::int64_t id);
  Task<TopicsOverview> fetchTopics();
  Task<void> followTopic(std::string slug);
  Task<void> unfollowTopic(std::string slug);
  Task<TranslationPage> fetchTranslation(std::int64_t id);
  // The chunk's translated HTML.
  Task<std::string> translateChunk(std::int64_t id, int index);
  Task<DeepDive> requestDeepDive(std::int64_t id);

 private:
  Task<FeedPage> _fetchPage(std::string path, HttpQuery query);
  Task<void> _postNoContent(std::string path);
  Task<void> _putNoContent(std::string path);
  Task<void> _deleteNoContent(std::string path);
  // The answer's JSON object; an empty JSON answer is the empty object.
  Task<nlohmann::json> _fetchObject(HttpRequest request);

  ApiClient& api_;
  std::chrono::milliseconds aiReceiveTimeout_;
};

}  // namespace orvane
