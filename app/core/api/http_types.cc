/*
 * Holds the small stateless behaviours of the HTTP values: ordering header names, building
 * requests, looking up options and dropped counts, and wording failures.
 */
#include "core/api/http_types.h"

#include <algorithm>
#include <cctype>

namespace orvane {

// Names that differ only in case are neither less than the other, so an HttpHeaders map keeps
// "ETag" and "etag" as one entry. The casts are needed because std::tolower is undefined for
// negative char values.
bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

HttpRequest makeRequest(std::string method, std::string path, std::optional<nlohmann::json> body) {
  HttpRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.body = std::move(body);
  return request;
}

bool HttpRequest::flag(const std::string& name) const {
  auto found = options.find(name);
  // The type is checked before get, so an option holding 1 or "true" gives false instead of
  // raising.
  return found != options.end() && found->second.is_boolean() && found->second.get<bool>();
}

std::size_t HttpResponse::droppedFrom(const std::string& name) const {
  auto found = droppedItems.find(name);
  return found != droppedItems.end() ? found->second : 0;
}

const char* toString(HttpFailureKind kind) {
  switch (kind) {
    case HttpFailureKind::connectTimeout:
      return "connectTimeout";
    case HttpFailureKind::sendTimeout:
      return "sendTimeout";
    case HttpFailureKind::receiveTimeout:
      return "receiveTimeout";
    case HttpFailureKind::connection:
      return "connection";
    case HttpFailureKind::badStatus:
      return "badStatus";
    case HttpFailureKind::cancelled:
      return "cancelled";
    case HttpFailureKind::tls:
      return "tls";
    case HttpFailureKind::other:
      break;
  }
  return "other";
}

// what() falls back on the kind: tls with no description reads "HttpFailure(tls)", while
// description() stays empty. The base is initialised first, so it reads `description` before the
// move.
HttpFailure::HttpFailure(HttpFailureKind kind, std::string description,
                         std::optional<HttpResponse> response)
    : std::runtime_error(description.empty() ? std::string("HttpFailure(") + toString(kind) + ")"
                                             : description),
      kind_(kind),
      description_(std::move(description)),
      response_(std::move(response)) {}

}  // namespace orvane
