// One API request as the handlers see it: method, path below "/api/v1", the values
// of the path's placeholders, the query, the body, the origin the caller reached the
// service at and, on routes that need a token, the caller's session.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

#include "store/session_store.h"

namespace orvane::service {

struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> params;
  std::map<std::string, std::string> query;
  std::string body;
  std::string authorization;
  // "http://HOST:PORT", for the absolute addresses of the service's own images.
  std::string origin;
  std::optional<SessionOwner> caller;

  // The body as a JSON object ({} when the body is empty); ApiError 400 otherwise.
  nlohmann::json jsonObject() const;
  // The caller's session; only on routes that need a token.
  const SessionOwner& session() const { return caller.value(); }
};

}  // namespace orvane::service
