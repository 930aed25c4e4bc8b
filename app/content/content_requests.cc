/*
 * Turns requests into checked content: a page request is built as a GET, sent through the client,
 * tested for a JSON object and only then parsed into records. fetchPage rests on fetchObject, and
 * that on fetchObjectAnswer, so the shape test stands in one place.
 */
#include "content/content_requests.h"

#include <utility>

#include "core/api/answer_content.h"
#include "core/api/api_client.h"

namespace orvane {

namespace {

bool given(const std::optional<std::string>& value) {
  return value && !value->empty();
}

}  // namespace

HttpQuery buildFeedQuery(const std::optional<std::string>& cursor, int limit,
                         const std::optional<std::string>& category,
                         const std::optional<std::string>& topic) {
  // A limit of 20, an empty cursor and a non-empty topic give two pairs, limit and topic.
  HttpQuery query{{"limit", std::to_string(limit)}};
  if (given(cursor)) query.emplace_back("cursor", *cursor);
  if (given(category)) query.emplace_back("category", *category);
  if (given(topic)) query.emplace_back("topic", *topic);
  return query;
}

std::string articlePath(std::int64_t id) {
  return "/articles/" + std::to_string(id);
}

Task<nlohmann::json> ContentRequests::fetchObject(HttpRequest request) {
  HttpResponse response = co_await fetchObjectAnswer(std::move(request));
  co_return std::move(response.data);
}

Task<HttpResponse> ContentRequests::fetchObjectAnswer(HttpRequest request) {
  HttpResponse response = co_await api_.send(std::move(request));
  // A JSON null turns into {} and passes the next test; a list or a number fails it.
  if (response.isJson && response.data.is_null()) response.data = nlohmann::json::object();
  if (!response.data.is_object()) throw ApiException::unexpectedContent;
  co_return response;
}

Task<FeedPage> ContentRequests::fetchPage(std::string path, HttpQuery query) {
  HttpRequest page = makeRequest("GET", std::move(path));
  page.query = std::move(query);
  page.maxListItems = kMaxPageItems;
  co_return readAnswerAs<FeedPage>(co_await fetchObject(std::move(page)));
}

Task<void> ContentRequests::sendNoContent(std::string method, std::string path) {
  co_await api_.send(makeRequest(std::move(method), std::move(path)));
}

}  // namespace orvane
