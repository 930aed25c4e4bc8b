// An answer to send: status, content type, body and extra headers.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace orvane::service {

struct Response {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  static Response json(int status, const nlohmann::json& value);
  static Response noContent() { return Response{204, {}, {}, {}}; }
};

}  // namespace orvane::service
