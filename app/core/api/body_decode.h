// How HttpClient turns an answer's bytes into HttpResponse::data: JSON when the answer
// declares a JSON content type and parses, its text (made valid UTF-8) otherwise. Pure and
// free of GLib's main loop, so that large bodies can be decoded on a worker.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace orvane {

struct DecodedBody {
  nlohmann::json data;
  bool isJson = false;
  // See HttpResponse::droppedItems.
  std::map<std::string, std::size_t> droppedItems;
};

// True for application/json and any */*+json type (given without its parameters).
bool isJsonContentType(const std::string& contentType);

// `maxListItems` as HttpRequest gives it.
DecodedBody decodeBody(std::string body, std::string contentType,
                       std::optional<std::size_t> maxListItems);

}  // namespace orvane
