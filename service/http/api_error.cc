/*
 * Carries a refusal as an exception and renders it as the JSON body clients receive.
 */
#include "http/api_error.h"

namespace orvane::service {

// The base class gets its copy of the code before the code is moved into code_, so what() gives
// the code and not the message.
ApiError::ApiError(int status, std::string code, std::string message, nlohmann::json fields)
    : std::runtime_error(code),
      status_(status),
      code_(std::move(code)),
      message_(std::move(message)),
      fields_(std::move(fields)) {}

nlohmann::json ApiError::envelope() const {
  return errorEnvelope(code_, message_, fields_);
}

nlohmann::json errorEnvelope(const std::string& code, const std::string& message,
                             const nlohmann::json& fields) {
  nlohmann::json error = {{"code", code}, {"message", message}};
  // Null and an empty object both leave "fields" out of the envelope.
  if (fields.is_object() && !fields.empty()) error["fields"] = fields;
  return {{"error", error}};
}

}  // namespace orvane::service
