#include "features/feed/feed_repository.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/models/json_read.h"
#include "core/service_container.h"
#include "core/utils/glib_text.h"

namespace orvane {

namespace {

constexpr int kPageSize = 20;
constexpr int kSavedPageSize = 50;
// An AI answer may take a long silence and then stream for a while.
constexpr int kAiDeadlineFactor = 3;

bool given(const std::optional<std::string>& value) {
  return value && !value->empty();
}

std::string articlePath(std::int64_t id) {
  return "/articles/" + std::to_string(id);
}

}  // namespace

HttpQuery buildFeedQuery(const std::optional<std::string>& cursor, int limit,
                         const std::optional<std::string>& category,
                         const std::optional<std::string>& topic) {
  HttpQuery query{{"limit", std::to_string(limit)}};
  if (given(cursor)) query.emplace_back("cursor", *cursor);
  if (given(category)) query.emplace_back("category", *category);
  if (given(topic)) query.emplace_back("topic", *topic);
  return query;
}

FeedRepository::FeedRepository(ServiceContainer& services)
    : FeedRepository(services.get<ApiClient>()) {}

FeedRepository::FeedRepository(ApiClient& api, std::chrono::milliseconds aiReceiveTimeout)
    : api_(api), aiReceiveTimeout_(aiReceiveTimeout) {}

Task<nlohmann::json> FeedRepository::_fetchObject(HttpRequest request) {
  HttpResponse response = co_await api_.send(std::move(request));
  if (response.isJson && response.data.is_null()) co_return nlohmann::json::object();
  if (!response.data.is_object()) {
    // Reported like any other failure of the transport.
    HttpFailure failure(HttpFailureKind::other, "Il server ha risposto con un contenuto inatteso.",
                        std::move(response));
    throw ApiException::fromHttpFailure(failure);
  }
  co_return std::move(response.data);
}

Task<FeedPage> FeedRepository::_fetchPage(std::string path, HttpQuery query) {
  HttpRequest page = makeRequest("GET", std::move(path));
  page.query = std::move(query);
  co_return FeedPage::fromJson(co_await _fetchObject(std::move(page)));
}

Task<FeedPage> FeedRepository::fetchFeed(FeedQuery query) {
  return _fetchPage("/feed", buildFeedQuery(query.cursor, kPageSize, query.category, query.topic));
}

Task<FeedPage> FeedRepository::fetchSaved(std::optional<std::string> cursor) {
  return _fetchPage("/saved", buildFeedQuery(cursor, kSavedPageSize));
}

Task<FeedPage> FeedRepository::search(std::string query, std::optional<std::string> cursor) {
  HttpQuery parameters{{"q", std::move(query)}, {"limit", std::to_string(kPageSize)}};
  if (given(cursor)) parameters.emplace_back("cursor", *cursor);
  return _fetchPage("/search", std::move(parameters));
}

Task<Article> FeedRepository::fetchArticle(std::int64_t id) {
  HttpResponse response = co_await api_.send(makeRequest("GET", articlePath(id)));
  if (!response.data.is_object()) throw ApiException::invalidResponse;
  if (auto item = readNested<Article>(response.data, "item")) co_return std::move(*item);
  co_return Article::fromJson(response.data);
}

Task<void> FeedRepository::markRead(std::int64_t id) {
  return _postNoContent(articlePath(id) + "/read");
}

Task<void> FeedRepository::save(std::int64_t id) {
  return _postNoContent(articlePath(id) + "/save");
}

Task<void> FeedRepository::unsave(std::int64_t id) {
  return _deleteNoContent(articlePath(id) + "/save");
}

Task<ClusterPage> FeedRepository::fetchCluster(std::int64_t id) {
  co_return ClusterPage::fromJson(
      co_await _fetchObject(makeRequest("GET", "/clusters/" + std::to_string(id))));
}

Task<TopicsOverview> FeedRepository::fetchTopics() {
  co_return TopicsOverview::fromJson(co_await _fetchObject(makeRequest("GET", "/topics")));
}

Task<void> FeedRepository::followTopic(std::string slug) {
  return _putNoContent("/topics/" + escapeUriComponent(slug) + "/follow");
}

Task<void> FeedRepository::unfollowTopic(std::string slug) {
  return _deleteNoContent("/topics/" + escapeUriComponent(slug) + "/follow");
}

Task<TranslationPage> FeedRepository::fetchTranslation(std::int64_t id) {
  HttpResponse response = co_await api_.send(makeRequest("GET", articlePath(id) + "/translation"));
  if (!response.data.is_object()) throw ApiException::invalidResponse;
  co_return TranslationPage::fromJson(response.data);
}

Task<std::string> FeedRepository::translateChunk(std::int64_t id, int index) {
  HttpRequest chunk =
      makeRequest("POST", articlePath(id) + "/translation/" + std::to_string(index));
  chunk.receiveTimeout = aiReceiveTimeout_;
  chunk.deadline = aiReceiveTimeout_ * kAiDeadlineFactor;
  HttpResponse response = co_await api_.send(std::move(chunk));
  std::string html = textOr(response.data, "html");
  if (html.empty()) throw ApiException::invalidResponse;
  co_return html;
}

Task<DeepDive> FeedRepository::requestDeepDive(std::int64_t id) {
  HttpRequest deepDive = makeRequest("POST", articlePath(id) + "/deep-dive");
  deepDive.receiveTimeout = aiReceiveTimeout_;
  deepDive.deadline = aiReceiveTimeout_ * kAiDeadlineFactor;
  HttpResponse response = co_await api_.send(std::move(deepDive));
  auto answer = readNested<DeepDive>(response.data, "deep_dive");
  if (!answer) throw ApiException::invalidResponse;
  co_return std::move(*answer);
}

Task<void> FeedRepository::_postNoContent(std::string path) {
  co_await api_.send(makeRequest("POST", std::move(path)));
}

Task<void> FeedRepository::_putNoContent(std::string path) {
  co_await api_.send(makeRequest("PUT", std::move(path)));
}

Task<void> FeedRepository::_deleteNoContent(std::string path) {
  co_await api_.send(makeRequest("DELETE", std::move(path)));
}

}  // namespace orvane
