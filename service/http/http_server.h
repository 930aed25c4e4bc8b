// The HTTP side of the service on libsoup's SoupServer: every path under "/api/v1"
// becomes a Request for the dispatcher; other paths go to the file handler (the
// service's images), and those it does not know get the 404 envelope. Runs on the
// thread-default GLib main context. An answer that a handler gives later keeps its
// message paused while the loop serves other requests.
#pragma once

#include <libsoup/soup.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "http/dispatcher.h"
#include "http/interception.h"

namespace orvane::service {

inline constexpr std::string_view kApiBasePath = "/api/v1";

// Answers a GET or HEAD of a path outside the API; none when the path is unknown.
using FileHandler = std::function<std::optional<Response>(std::string_view path)>;

class HttpServer {
 public:
  HttpServer(const Dispatcher& dispatcher, Interceptor interceptor, FileHandler files = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on an IP address ("127.0.0.1", "::1", "0.0.0.0") and port (0 picks a free
  // one); returns the API base address, for example "http://127.0.0.1:41234/api/v1".
  // Throws std::runtime_error when the address cannot be used.
  std::string listen(const std::string& host, int port);

 private:
  struct Delayed;
  struct Pending;

  static void onRequest(SoupServer* server, SoupServerMessage* message, const char* path,
                        GHashTable* query, gpointer self);
  static gboolean onDelayElapsed(gpointer delayed);
  // "disconnected": the client went away; sets the bool that `gone` points at.
  static void onGone(SoupServerMessage* message, gpointer gone);
  static void finishPending(const std::shared_ptr<Pending>& pending, const Response& response);

  void handle(SoupServerMessage* message, const char* path, GHashTable* query);
  // Carries out the interception (or the normal handling) now; `paused` when the
  // message is paused already.
  void complete(SoupServerMessage* message, Request& request, const Interception& plan,
                bool paused);
  void answer(SoupServerMessage* message, Request& request, bool paused);
  void send(SoupServerMessage* message, const Request& request, const Response& response);
  void drop(SoupServerMessage* message, const Request& request);
  void finishDelayed(Delayed* delayed);

  // The origin to name when the request's Host header is missing or unusable.
  std::string fallbackOrigin_;
  const Dispatcher& dispatcher_;
  Interceptor interceptor_;
  FileHandler files_;
  SoupServer* server_;
  std::set<Delayed*> delayed_;
  std::set<std::shared_ptr<Pending>> pending_;
};

}  // namespace orvane::service
