// Collects per-field validation messages and raises them as one 422 answer.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace orvane::service {

class FieldErrors {
 public:
  // Keeps the first message given for each field.
  void add(const std::string& field, const std::string& message);
  bool empty() const { return fields_.empty(); }

  // Throws ApiError 422 "validation_error" when any field failed. The envelope's
  // message is the field's own when only one failed.
  void raiseIfAny() const;

 private:
  nlohmann::json fields_ = nlohmann::json::object();
};

}  // namespace orvane::service
