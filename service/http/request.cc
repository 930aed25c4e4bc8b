/*
 * Parses a request body for the handlers; malformed JSON and JSON of another kind, such as an
 * array, both end as an invalid_json refusal.
 */
#include "http/request.h"

#include "http/api_error.h"

namespace orvane::service {

nlohmann::json Request::jsonObject() const {
  if (body.empty()) return nlohmann::json::object();
  // The false turns parse exceptions off, so bad input comes back as a discarded value.
  auto parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded()) {
    throw ApiError(400, "invalid_json", "Il corpo della richiesta non è un JSON valido.");
  }
  if (!parsed.is_object()) {
    throw ApiError(400, "invalid_json", "Il corpo della richiesta deve essere un oggetto JSON.");
  }
  return parsed;
}

}  // namespace orvane::service
