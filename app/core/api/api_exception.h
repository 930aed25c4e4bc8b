// ApiException: the one failure of every call to the service, with the Italian message
// that screens show verbatim (the service's own texts cut to a length a screen can
// show). fromHttpFailure turns a failure of the HTTP client into one: the service's
// error envelope when the answer carries it, otherwise a network error. invalidResponse
// is what repositories raise for a successful answer of the wrong shape, unexpectedContent
// for one whose content cannot be read (core/api/answer_content.h).
#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/api/http_types.h"

namespace orvane {

class ApiException : public std::exception {
 public:
  // Per-field messages from the service; a field given one message has a list of one.
  using Fields = std::map<std::string, std::vector<std::string>>;

  ApiException(int statusCode, std::string code, std::string message,
               std::optional<Fields> fields = std::nullopt);

  // HTTP status of the failed answer; 0 when there was no answer.
  int statusCode() const { return statusCode_; }
  // The service's own code, or "network_error", "invalid_response", "unknown_error".
  const std::string& code() const { return code_; }
  const std::string& message() const { return message_; }
  const std::optional<Fields>& fields() const { return fields_; }

  // "ApiException(<code>, <statusCode>): <message>"
  std::string toString() const;
  const char* what() const noexcept override { return text_.c_str(); }

  static ApiException fromHttpFailure(const HttpFailure& failure);

  static const ApiException invalidResponse;
  static const ApiException unexpectedContent;

 private:
  int statusCode_;
  std::string code_;
  std::string message_;
  std::optional<Fields> fields_;
  std::string text_;
};

// Whether `failure` is an ApiException: the service could not be reached or refused.
bool isApiException(const std::exception_ptr& failure);
// The ApiException's message, or `otherwise` for any other failure.
std::string apiMessageOr(const std::exception_ptr& failure, std::string otherwise);

}  // namespace orvane
