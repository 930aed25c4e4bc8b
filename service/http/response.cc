/*
 * Builds compact JSON answers, putting U+FFFD in place of invalid UTF-8, on which a default dump
 * would throw.
 */
#include "http/response.h"

namespace orvane::service {

Response Response::json(int status, const nlohmann::json& value) {
  return Response{status,
                  "application/json; charset=utf-8",
                  value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  {}};
}

}  // namespace orvane::service
