/*
 * Keeps messages in a JSON object keyed by field, which becomes the "fields" of the envelope as it
 * stands.
 */
#include "http/field_errors.h"

#include "http/api_error.h"

namespace orvane::service {

void FieldErrors::add(const std::string& field, const std::string& message) {
  if (!fields_.contains(field)) fields_[field] = message;
}

void FieldErrors::raiseIfAny() const {
  if (fields_.empty()) return;
  // The full stop is added here, so field messages are given without one.
  std::string message = fields_.size() == 1 ? fields_.begin()->get<std::string>() + "."
                                            : "Alcuni campi non sono validi.";
  throw ApiError(422, "validation_error", message, fields_);
}

}  // namespace orvane::service
