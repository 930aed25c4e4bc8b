/*
 * Turns failures of the HTTP client into the one exception that callers handle. A failure with the
 * service's error envelope keeps its status, code, message and field texts; any other becomes a
 * network error, with a fixed message when the server was out of reach. The last two functions
 * sort a captured exception by rethrowing it.
 */
#include "core/api/api_exception.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "core/models/json_read.h"
#include "core/models/shown_lengths.h"
#include "text/shown_text.h"

namespace orvane {

namespace {

constexpr const char* kNetworkError = "network_error";
constexpr const char* kUnreachableMessage =
    "Impossibile contattare il server. Controlla la connessione.";

// Keeps the string entries: a message, or the strings of a list of messages.
ApiException::Fields readFields(const nlohmann::json& fields) {
  ApiException::Fields result;
  for (const auto& [name, value] : fields.items()) {
    if (value.is_string()) {
      result[name].push_back(shownText(value.get_ref<const std::string&>(), kMaxMessageLength));
    } else if (value.is_array()) {
      // The entry is made before the strings are looked at: a list without any, such as [3],
      // leaves its name with an empty list, while a number or an object in place of the list
      // leaves no entry.
      auto& messages = result[name];
      for (const auto& message : value) {
        if (message.is_string())
          messages.push_back(shownText(message.get_ref<const std::string&>(), kMaxMessageLength));
      }
    }
  }
  return result;
}

bool isUnreachable(HttpFailureKind kind) {
  return kind == HttpFailureKind::connectTimeout || kind == HttpFailureKind::sendTimeout ||
         kind == HttpFailureKind::receiveTimeout || kind == HttpFailureKind::connection;
}

}  // namespace

const ApiException ApiException::invalidResponse(0, "invalid_response",
                                                 "Risposta del server non valida.");
const ApiException ApiException::unexpectedContent(
    0, "invalid_response", "Il server ha risposto con un contenuto inatteso.");

// text_ is declared last, so toString() runs once the code, status and message it reads are set.
ApiException::ApiException(int statusCode, std::string code, std::string message,
                           std::optional<Fields> fields)
    : statusCode_(statusCode),
      code_(std::move(code)),
      message_(std::move(message)),
      fields_(std::move(fields)),
      text_(toString()) {}

std::string ApiException::toString() const {
  return "ApiException(" + code_ + ", " + std::to_string(statusCode_) + "): " + message_;
}

ApiException ApiException::fromHttpFailure(const HttpFailure& failure) {
  const auto& response = failure.response();
  if (response) {
    const nlohmann::json& envelope = member(response->data, "error");
    if (envelope.is_object()) {
      std::optional<Fields> fields;
      if (const nlohmann::json& found = member(envelope, "fields"); found.is_object()) {
        fields = readFields(found);
      }
      return ApiException(
          response->statusCode, textOr(envelope, "code", "unknown_error"),
          shownText(textOr(envelope, "message", "Errore imprevisto."), kMaxMessageLength),
          std::move(fields));
    }
  }
  // A 502 with an HTML body has no envelope and its kind is badStatus, so it passes this line and
  // keeps 502 beside "network_error", with the client's description as its message.
  if (isUnreachable(failure.kind())) return ApiException(0, kNetworkError, kUnreachableMessage);
  return ApiException(response ? response->statusCode : 0, kNetworkError,
                      failure.description().empty() ? "Errore di rete." : failure.description());
}

bool isApiException(const std::exception_ptr& failure) {
  try {
    // Rethrowing a null exception_ptr is undefined, so null is tested first and gives false.
    if (failure) std::rethrow_exception(failure);
  } catch (const ApiException&) {
    return true;
  } catch (...) {
  }
  return false;
}

std::string apiMessageOr(const std::exception_ptr& failure, std::string otherwise) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const ApiException& error) {
    return error.message();
  } catch (...) {
  }
  return otherwise;
}

}  // namespace orvane
