// HttpClient: JSON over HTTP(S) on the GLib main loop, over one libsoup session.
//
// - Every request path is appended to the base address; query parameters keep the
//   caller's order. Request bodies are JSON ("Content-Type: application/json").
// - Answers with a JSON content type (application/json, */*+json) are decoded as JSON,
//   others are delivered as text. 200-299 succeeds; any other status fails with
//   HttpFailure (badStatus) carrying the answer, whose body has been read and decoded.
// - Redirects are followed by the client itself, at most `maxRedirects`: a hop to
//   another origin drops "Authorization", a hop from https to http is refused, and a
//   request that has a body (credentials, tokens) is never sent on to another origin.
// - Time-outs by phase: connecting (from the send, including any wait for a free
//   connection, until the connection is ready), sending (until the request body is
//   written) and receiving (the longest silence while waiting for the answer and its
//   body; restarted whenever data arrives). The failure names the phase. Besides, the
//   whole exchange, redirects included, has an overall deadline, so that an answer
//   trickling in byte by byte still ends; it fails as a receive time-out.
// - A body that ends short of its length, or chunked without its last chunk, is a
//   connection failure, never a complete answer.
// - Bodies larger than `maxBodyBytes` (or the request's own cap) fail instead of filling
//   memory. A request with a body sink gets a successful answer's body in chunks.
// - Large bodies are decoded on a worker thread, so the main loop goes on meanwhile; a
//   request may cap the lists at the top of its answer (HttpRequest::maxListItems).
// - No default headers: no User-Agent of the program's own.
// - A request step runs before every send (a repeat is a new send); an error step sees
//   every failure and may answer in its place.
// - A request whose owner's lifetime ends is cancelled; so is every request still
//   running when the client is destroyed.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/api/http_types.h"
#include "core/async/task.h"

namespace orvane {

class WorkerThread;

struct HttpClientConfig {
  std::string baseUrl;
  std::chrono::milliseconds connectTimeout{15000};
  std::chrono::milliseconds sendTimeout{15000};
  std::chrono::milliseconds receiveTimeout{20000};
  std::chrono::milliseconds deadline{60000};
  std::size_t maxBodyBytes = 32 * 1024 * 1024;
  int maxRedirects = 5;
  // Certificates to trust instead of the system's (tests); a reference is kept.
  GTlsDatabase* tlsDatabase = nullptr;
  // Where large bodies are decoded; it must outlive the client. None: a worker of the
  // client's own.
  WorkerThread* decoder = nullptr;
};

class HttpClient {
 public:
  // May add headers or options to the request about to be sent. Awaited at once: the
  // request outlives it.
  using RequestStep = std::function<Task<void>(HttpRequest& request)>;
  // Given a failure and its request: an answer to deliver instead, or none to let the
  // failure go on. A failure it raises goes on in place of the first one.
  using ErrorStep =
      std::function<Task<std::optional<HttpResponse>>(HttpFailure failure, HttpRequest request)>;

  explicit HttpClient(HttpClientConfig config);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const HttpClientConfig& config() const;
  // True when `url` has the origin (scheme, host, port) of the base address.
  bool isOwnOrigin(const std::string& url) const;
  void setRequestStep(RequestStep step);
  void setErrorStep(ErrorStep step);

  // Resolves with a 2xx answer or raises HttpFailure.
  Task<HttpResponse> send(HttpRequest request);

  Task<HttpResponse> get(std::string path, HttpQuery query = {});
  Task<HttpResponse> post(std::string path, nlohmann::json body = nlohmann::json::object());
  Task<HttpResponse> put(std::string path, nlohmann::json body = nlohmann::json::object());
  Task<HttpResponse> patch(std::string path, nlohmann::json body = nlohmann::json::object());
  Task<HttpResponse> del(std::string path);

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace orvane
