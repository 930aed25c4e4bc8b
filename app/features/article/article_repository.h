// The gateway to the service's articles as the reader uses them: the article, its read
// mark, its translation chunk by chunk and its deep dive. One request per call; no
// state, no cache. Failures of the client arrive as ApiException; a successful answer
// of the wrong shape as ApiException::invalidResponse; a record that cannot be read as
// ApiException::unexpectedContent.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "content/content_requests.h"
#include "core/async/task.h"
#include "core/models/article.h"
#include "core/models/deep_dive.h"
#include "core/models/translation.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

class ArticleRepository {
 public:
  // How long the AI operations may stay silent while the service works.
  static constexpr std::chrono::milliseconds kAiReceiveTimeout{60000};

  explicit ArticleRepository(ServiceContainer& services);
  explicit ArticleRepository(ApiClient& api,
                             std::chrono::milliseconds aiReceiveTimeout = kAiReceiveTimeout);

  Task<Article> fetchArticle(std::int64_t id);
  Task<void> markRead(std::int64_t id);
  Task<void> markUnread(std::int64_t id);
  Task<TranslationPage> fetchTranslation(std::int64_t id);
  // The chunk's translated HTML.
  Task<std::string> translateChunk(std::int64_t id, int index);
  Task<DeepDive> requestDeepDive(std::int64_t id);

 private:
  // A request to the AI, which may stay silent for long and then stream for a while.
  HttpRequest _aiRequest(std::string path) const;

  ContentRequests requests_;
  std::chrono::milliseconds aiReceiveTimeout_;
};

}  // namespace orvane
