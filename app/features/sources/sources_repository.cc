/*
 * Turns each call into an HTTP request with a JSON body where one is needed, and decodes the
 * answer into models inside readAnswer or readAnswerAs. Calls that need a record back send through
 * _sendForBody, which refuses an answer without a body. The list calls send directly and set
 * maxListItems on the request first, and remove ignores what comes back.
 */
#include "features/sources/sources_repository.h"

#include "core/api/answer_content.h"
#include "core/api/api_client.h"
#include "core/models/json_read.h"
#include "core/service_container.h"
#include "text/unicode_text.h"

namespace orvane {

namespace {

std::string sourcePath(std::int64_t id) {
  return "/sources/" + std::to_string(id);
}

}  // namespace

SourcesRepository::SourcesRepository(ServiceContainer& services)
    : SourcesRepository(services.get<ApiClient>()) {}

SourcesRepository::SourcesRepository(ApiClient& api) : api_(api) {}

Task<nlohmann::json> SourcesRepository::_sendForBody(HttpRequest request) {
  HttpResponse response = co_await api_.send(std::move(request));
  // Null and the empty string both count as no body; an empty object or array passes and is left
  // to the decoding step.
  bool empty = response.data.is_null() ||
               (response.data.is_string() && response.data.get_ref<const std::string&>().empty());
  if (empty) throw ApiException::invalidResponse;
  co_return std::move(response.data);
}

Task<CappedList<Source>> SourcesRepository::list() {
  HttpRequest request = makeRequest("GET", "/sources");
  request.maxListItems = kMaxListedSources;
  HttpResponse response = co_await api_.send(std::move(request));
  co_return readAnswer([&response] {
    return CappedList<Source>{readItemList<Source>(response.data, "items"),
                              response.droppedFrom("items")};
  });
}

Task<Source> SourcesRepository::add(std::string url, std::string type,
                                    std::optional<std::string> customTitle,
                                    std::vector<std::string> tags) {
  nlohmann::json body = nlohmann::json::object();
  body["type"] = std::move(type);
  body["url"] = std::move(url);
  // A name of only white space becomes empty here and is left out of the body, just like an absent
  // one.
  std::string name = customTitle ? trimWhiteSpace(*customTitle) : std::string();
  if (!name.empty()) body["custom_title"] = std::move(name);
  if (!tags.empty()) body["tags"] = normalizeTags(tags);
  co_return readAnswerAs<Source>(co_await _sendForBody(makeRequest("POST", "/sources", body)));
}

Task<Source> SourcesRepository::update(std::int64_t id, std::optional<std::string> customTitle,
                                       std::vector<std::string> tags,
                                       std::optional<std::string> url) {
  nlohmann::json body = nlohmann::json::object();
  // Unlike in add, the name goes out as given, untrimmed, and an absent one is written as an
  // explicit JSON null. Leaving the key out instead would not tell the service to clear the name.
  body["custom_title"] = customTitle ? nlohmann::json(*customTitle) : nlohmann::json();
  body["tags"] = normalizeTags(tags);
  if (url) body["url"] = *url;
  co_return readAnswerAs<Source>(co_await _sendForBody(makeRequest("PATCH", sourcePath(id), body)));
}

Task<void> SourcesRepository::remove(std::int64_t id) {
  co_await api_.send(makeRequest("DELETE", sourcePath(id)));
}

Task<SourcePreview> SourcesRepository::preview(std::string url) {
  nlohmann::json body = nlohmann::json::object();
  body["url"] = std::move(url);
  nlohmann::json answer = co_await _sendForBody(makeRequest("POST", "/sources/preview", body));
  co_return readAnswer([&answer] {
    // The record may sit under "preview" or be the whole answer; the nested form is tried first.
    if (auto nested = readNested<SourcePreview>(answer, "preview")) return std::move(*nested);
    return SourcePreview::fromJson(answer);
  });
}

Task<std::vector<TagCount>> SourcesRepository::listTags() {
  HttpRequest request = makeRequest("GET", "/tags");
  request.maxListItems = kMaxListedTags;
  HttpResponse response = co_await api_.send(std::move(request));
  // A bare array is wrapped so that one reader serves both shapes: [a, b] becomes {"items": [a,
  // b]}.
  if (response.data.is_array()) {
    nlohmann::json wrapped = nlohmann::json::object();
    wrapped["items"] = std::move(response.data);
    response.data = std::move(wrapped);
  }
  co_return readAnswer([&response] { return readItemList<TagCount>(response.data, "items"); });
}

}  // namespace orvane
