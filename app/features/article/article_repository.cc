/*
 * Turns each reader operation into one request under the article's path, and its JSON answer into
 * a model. The coroutine methods await the response, check its shape and throw from inside the
 * task, so a failure surfaces where the task is awaited. The two read-mark methods pass on the
 * task of requests_ directly. Requests to the AI are built by _aiRequest(), which gives them their
 * own time limits.
 */
#include "features/article/article_repository.h"

#include <utility>

#include "core/api/answer_content.h"
#include "core/api/api_client.h"
#include "core/models/json_read.h"
#include "core/service_container.h"

namespace orvane {

namespace {

// An AI answer may take a long silence and then stream for a while.
constexpr int kAiDeadlineFactor = 3;

}  // namespace

ArticleRepository::ArticleRepository(ServiceContainer& services)
    : ArticleRepository(services.get<ApiClient>()) {}

ArticleRepository::ArticleRepository(ApiClient& api, std::chrono::milliseconds aiReceiveTimeout)
    : requests_(api), aiReceiveTimeout_(aiReceiveTimeout) {}

Task<Article> ArticleRepository::fetchArticle(std::int64_t id) {
  HttpResponse response = co_await requests_.api().send(makeRequest("GET", articlePath(id)));
  if (!response.data.is_object()) throw ApiException::invalidResponse;
  co_return readAnswer([&response] {
    // Two shapes are accepted: the article under "item", or the response object itself as the
    // article when there is no "item".
    if (auto item = readNested<Article>(response.data, "item")) return std::move(*item);
    return Article::fromJson(response.data);
  });
}

Task<void> ArticleRepository::markRead(std::int64_t id) {
  return requests_.sendNoContent("POST", articlePath(id) + "/read");
}

Task<void> ArticleRepository::markUnread(std::int64_t id) {
  return requests_.sendNoContent("DELETE", articlePath(id) + "/read");
}

Task<TranslationPage> ArticleRepository::fetchTranslation(std::int64_t id) {
  HttpResponse response =
      co_await requests_.api().send(makeRequest("GET", articlePath(id) + "/translation"));
  if (!response.data.is_object()) throw ApiException::invalidResponse;
  co_return readAnswerAs<TranslationPage>(response.data);
}

Task<std::string> ArticleRepository::translateChunk(std::int64_t id, int index) {
  HttpResponse response = co_await requests_.api().send(
      _aiRequest(articlePath(id) + "/translation/" + std::to_string(index)));
  std::string html = textOr(response.data, "html");
  // An empty chunk counts as a failed translation, so a caller that gets a value always has some
  // HTML to show.
  if (html.empty()) throw ApiException::invalidResponse;
  co_return html;
}

Task<DeepDive> ArticleRepository::requestDeepDive(std::int64_t id) {
  HttpResponse response = co_await requests_.api().send(_aiRequest(articlePath(id) + "/deep-dive"));
  auto answer =
      readAnswer([&response] { return readNested<DeepDive>(response.data, "deep_dive"); });
  // An answer without a "deep_dive" record leaves the optional empty, and is reported as a wrong
  // shape rather than returned as an empty result.
  if (!answer) throw ApiException::invalidResponse;
  co_return std::move(*answer);
}

HttpRequest ArticleRepository::_aiRequest(std::string path) const {
  HttpRequest request = makeRequest("POST", std::move(path));
  request.receiveTimeout = aiReceiveTimeout_;
  // The deadline grows with the silence limit: the default 60000 ms gives 180000 ms for the whole
  // request.
  request.deadline = aiReceiveTimeout_ * kAiDeadlineFactor;
  return request;
}

}  // namespace orvane
