// The values that travel through HttpClient: the request a caller describes, the answer
// it gets back, and the failure raised when there is no successful answer.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"

namespace orvane {

// Orders header names without regard to ASCII case, as HTTP compares them.
struct HeaderNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

using HttpHeaders = std::map<std::string, std::string, HeaderNameLess>;

// Takes a successful answer's body chunk by chunk instead of the client collecting it,
// so that a large body never sits in memory whole and its exact bytes reach the caller.
// A failure raised by either step ends the request with that failure.
class HttpBodySink {
 public:
  virtual ~HttpBodySink() = default;
  // The answer's head, before the first chunk.
  virtual Task<void> begin(int statusCode, const HttpHeaders& headers) = 0;
  virtual Task<void> write(std::string_view chunk) = 0;
};

// Query parameters, sent in this order, each name and value percent-encoded.
using HttpQuery = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  // Appended to the client's base address as given ("/feed", "/articles/12").
  std::string path;
  HttpQuery query;
  // Sent as "application/json" when present.
  std::optional<nlohmann::json> body;
  HttpHeaders headers;
  // Per-request options for the client's steps (such as "orvane.retried"); never sent.
  std::map<std::string, nlohmann::json> options;
  // Replace the client's receive time-out and overall deadline for this request.
  std::optional<std::chrono::milliseconds> receiveTimeout;
  std::optional<std::chrono::milliseconds> deadline;
  // The owner's lifetime: when it ends, the request is cancelled.
  std::optional<LifetimeToken> lifetime;
  // Replaces the client's cap on the size of a successful answer's body.
  std::optional<std::size_t> maxBodyBytes;
  // Where a 2xx answer's body goes; the answer's data then stays null.
  std::shared_ptr<HttpBodySink> bodySink;
  // Keeps at most this many elements of the lists at the top of a JSON answer (the answer
  // itself when it is an array, and the arrays that are members of the answer object);
  // the rest are dropped while decoding, so a huge list never sits in memory whole.
  std::optional<std::size_t> maxListItems;

  // True when the option `name` holds the JSON literal true.
  bool flag(const std::string& name) const;
};

// A request of `method` to `path`, with a JSON body only when one is given.
HttpRequest makeRequest(std::string method, std::string path,
                        std::optional<nlohmann::json> body = std::nullopt);

struct HttpResponse {
  int statusCode = 0;
  // Repeated headers are joined with ", ".
  HttpHeaders headers;
  // The decoded body: the JSON value when the answer declares a JSON content type and
  // parses (null when empty), otherwise a JSON string holding the body as text.
  nlohmann::json data;
  bool isJson = false;
  // The address that gave this answer, after any redirects.
  std::string url;
  // The lists that maxListItems cut, by member name ("" for an answer that is itself a
  // list), with the number of elements dropped.
  std::map<std::string, std::size_t> droppedItems;

  // The elements dropped from the list `name`; 0 when it was not cut.
  std::size_t droppedFrom(const std::string& name) const;
};

enum class HttpFailureKind {
  connectTimeout,
  sendTimeout,
  receiveTimeout,
  connection,  // the connection could not be made or broke off
  badStatus,   // an answer outside 200-299; its body was read and decoded
  cancelled,   // the owner went away or the client was closed
  tls,         // certificate or handshake failure
  other,       // refused or too many redirects, a body over the cap, a bad address, ...
};

const char* toString(HttpFailureKind kind);

class HttpFailure : public std::runtime_error {
 public:
  HttpFailure(HttpFailureKind kind, std::string description,
              std::optional<HttpResponse> response = std::nullopt);

  HttpFailureKind kind() const { return kind_; }
  // What went wrong, in words (empty when there are none).
  const std::string& description() const { return description_; }
  // The answer, when the failure is an error status.
  const std::optional<HttpResponse>& response() const { return response_; }

 private:
  HttpFailureKind kind_;
  std::string description_;
  std::optional<HttpResponse> response_;
};

}  // namespace orvane
