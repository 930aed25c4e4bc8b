// What the repositories of the service's content share: the query of a page of
// articles, the path of an article, and the requests that read a JSON object or a page
// of articles or expect no content. Failures of the client arrive as ApiException; a
// page or object answer that is not a JSON object, or a page that cannot be read, fails
// as ApiException::unexpectedContent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/api/http_types.h"
#include "core/async/task.h"
#include "core/models/feed_page.h"

namespace orvane {

class ApiClient;

// The length of a page of the feed and of the search results.
inline constexpr int kContentPageSize = 20;
// The articles read from one page at most, however many a service sends in it.
inline constexpr std::size_t kMaxPageItems = 1000;

// "limit", then "cursor", "category" and "topic", each only when given and not empty.
HttpQuery buildFeedQuery(const std::optional<std::string>& cursor, int limit,
                         const std::optional<std::string>& category = std::nullopt,
                         const std::optional<std::string>& topic = std::nullopt);

// "/articles/<id>".
std::string articlePath(std::int64_t id);

class ContentRequests {
 public:
  explicit ContentRequests(ApiClient& api) : api_(api) {}

  ApiClient& api() const { return api_; }

  // The answer's JSON object; an empty JSON answer is the empty object.
  Task<nlohmann::json> fetchObject(HttpRequest request);
  // The same, with the rest of the answer (such as the lists its request cut).
  Task<HttpResponse> fetchObjectAnswer(HttpRequest request);
  // A GET of `path` with `query`, read as a page of articles.
  Task<FeedPage> fetchPage(std::string path, HttpQuery query);
  // A request whose answer is not read.
  Task<void> sendNoContent(std::string method, std::string path);

 private:
  ApiClient& api_;
};

}  // namespace orvane
