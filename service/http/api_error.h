// A refused request: HTTP status, machine-readable code, Italian message and, for
// validation failures, one message per field. Handlers throw it; the server turns it
// into the error envelope {"error": {"code", "message", "fields"}}.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace orvane::service {

class ApiError : public std::runtime_error {
 public:
  ApiError(int status, std::string code, std::string message,
           nlohmann::json fields = nlohmann::json());

  int status() const { return status_; }
  const std::string& code() const { return code_; }
  const std::string& message() const { return message_; }
  // A JSON object from field name to message, or null.
  const nlohmann::json& fields() const { return fields_; }

  nlohmann::json envelope() const;

 private:
  int status_;
  std::string code_;
  std::string message_;
  nlohmann::json fields_;
};

// The envelope body for a code and message, with fields only when given.
nlohmann::json errorEnvelope(const std::string& code, const std::string& message,
                             const nlohmann::json& fields = nlohmann::json());

}  // namespace orvane::service
