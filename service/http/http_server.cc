/*
 * Bridges libsoup's callbacks and the dispatcher. A request under the API base path passes the
 * interceptor, which may delay, hold, replace or drop the answer, and then the dispatcher; other
 * paths go to the file handler. While an answer is outstanding the message is paused and
 * referenced, and a record in delayed_ or pending_ tracks it. A request can go through both
 * stages, first delayed and then pending. Each stage disconnects its signal handler and releases
 * its own reference when it ends.
 */
#include "http/http_server.h"

#include <stdexcept>

#include "log/print_line.h"

namespace orvane::service {

// A request waiting before it is dispatched. The record is owned through delayed_ and freed by
// finishDelayed or the server's destructor. It stays at one heap address because the signal
// handler writes to `gone` through a pointer.
struct HttpServer::Delayed {
  HttpServer* server;
  SoupServerMessage* message;
  Request request;
  Interception plan;
  guint timer = 0;
  gulong disconnectHandler = 0;
  bool gone = false;
};

// A request whose handler answers later. `server` is cleared when the server goes
// first, so a late answer finds nobody to send it to.
struct HttpServer::Pending {
  HttpServer* server;
  SoupServerMessage* message;
  Request request;
  bool paused;
  bool answered = false;
  gulong disconnectHandler = 0;  // set once a reference to the message is taken
  bool gone = false;
};

namespace {

// A Host header that names a host (letters, digits, dots, hyphens, or a bracketed IPv6
// address) and optionally a port; anything else is not echoed back.
bool isUsableHost(std::string_view host) {
  // Only length and characters are checked. Without '/', '@', '?' or spaces, the value cannot add
  // a path, a query or a user part to the origin built from it.
  if (host.empty() || host.size() > 255) return false;
  for (char c : host) {
    if (!g_ascii_isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') {
      return false;
    }
  }
  return true;
}

Request readRequest(SoupServerMessage* message, std::string_view path, GHashTable* query,
                    const std::string& fallbackOrigin) {
  Request request;
  request.method = soup_server_message_get_method(message);
  request.path = std::string(path);
  if (query != nullptr) {
    GHashTableIter iterator;
    gpointer key = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&iterator, query);
    while (g_hash_table_iter_next(&iterator, &key, &value)) {
      // A key without a value is kept, with an empty string.
      request.query[static_cast<const char*>(key)] = value ? static_cast<const char*>(value) : "";
    }
  }
  SoupMessageBody* body = soup_server_message_get_request_body(message);
  if (body != nullptr && body->data != nullptr) {
    // Taken by length, so a body with zero bytes in it is not cut short.
    request.body.assign(body->data, static_cast<std::size_t>(body->length));
  }
  const char* authorization = soup_message_headers_get_one(
      soup_server_message_get_request_headers(message), "Authorization");
  if (authorization != nullptr) request.authorization = authorization;
  const char* host =
      soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Host");
  request.origin =
      host != nullptr && isUsableHost(host) ? "http://" + std::string(host) : fallbackOrigin;
  return request;
}

// A colon means an IPv6 address, which needs brackets in a URL to set it apart from the port:
// "::1" becomes "[::1]".
std::string urlHost(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

HttpServer::HttpServer(const Dispatcher& dispatcher, Interceptor interceptor, FileHandler files)
    : dispatcher_(dispatcher),
      interceptor_(std::move(interceptor)),
      files_(std::move(files)),
      server_(soup_server_new("server-header", "orvane-service", nullptr)) {
  // The null path registers the handler for every path. `this` is handed over as a plain pointer,
  // so the object must stay where it is.
  soup_server_add_handler(server_, nullptr, &HttpServer::onRequest, this, nullptr);
}

HttpServer::~HttpServer() {
  for (Delayed* delayed : delayed_) {
    // A timer left running would fire on the record deleted below. The id is 0 for a request that
    // waits on a hold.
    if (delayed->timer != 0) g_source_remove(delayed->timer);
    g_signal_handler_disconnect(delayed->message, delayed->disconnectHandler);
    g_object_unref(delayed->message);
    delete delayed;
  }
  for (const auto& pending : pending_) {
    // The record is shared with the handler's callback and may outlive the server; the cleared
    // pointer makes finishPending return at once.
    pending->server = nullptr;
    g_signal_handler_disconnect(pending->message, pending->disconnectHandler);
    g_object_unref(pending->message);
  }
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

// Takes a numeric address only, since no name is resolved, and throws when the address is invalid
// or cannot be listened on.
std::string HttpServer::listen(const std::string& host, int port) {
  GInetAddress* address = g_inet_address_new_from_string(host.c_str());
  if (address == nullptr) throw std::runtime_error("indirizzo non valido: " + host);
  GSocketAddress* socketAddress = g_inet_socket_address_new(address, static_cast<guint16>(port));
  g_object_unref(address);
  GError* error = nullptr;
  gboolean listening =
      soup_server_listen(server_, socketAddress, static_cast<SoupServerListenOptions>(0), &error);
  g_object_unref(socketAddress);
  if (!listening) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("impossibile ascoltare su " + host + ": " + message);
  }
  GSList* uris = soup_server_get_uris(server_);
  // With port 0 the system picks a free port, so the real one is read back from the server.
  int boundPort = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : port;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  fallbackOrigin_ = "http://" + urlHost(host) + ":" + std::to_string(boundPort);
  return fallbackOrigin_ + std::string(kApiBasePath);
}

void HttpServer::onRequest(SoupServer*, SoupServerMessage* message, const char* path,
                           GHashTable* query, gpointer self) {
  static_cast<HttpServer*>(self)->handle(message, path, query);
}

void HttpServer::handle(SoupServerMessage* message, const char* path, GHashTable* query) {
  std::string_view fullPath = path != nullptr ? path : "";
  // The character after the base must be a slash or the end: a base "/x" takes "/x" and "/x/feeds"
  // but not "/xy". The size is compared first, so the index stays in range.
  bool underBase = fullPath.starts_with(kApiBasePath) &&
                   (fullPath.size() == kApiBasePath.size() || fullPath[kApiBasePath.size()] == '/');
  Request request = readRequest(
      message, underBase ? fullPath.substr(kApiBasePath.size()) : fullPath, query, fallbackOrigin_);
  if (!underBase) {
    std::optional<Response> file;
    // The file handler gets the full path and is asked only for reads; other methods outside the
    // base get a 404.
    if (files_ && (request.method == "GET" || request.method == "HEAD")) file = files_(fullPath);
    send(message, request, file ? *file : notFoundResponse());
    return;
  }
  Interception plan =
      interceptor_ ? interceptor_(request).value_or(Interception{}) : Interception{};
  // A hold takes precedence: when one is set, the delay is not used.
  if (plan.delayMs <= 0 && !plan.hold) {
    complete(message, request, plan, false);
    return;
  }
  // The answer waits on a timer or a hold; the main loop keeps serving other requests
  // meanwhile.
  auto* delayed = new Delayed{this, message, std::move(request), std::move(plan)};
  // Keeps the message valid after this handler returns, even if the client disconnects meanwhile.
  g_object_ref(message);
  delayed->disconnectHandler =
      g_signal_connect(message, "disconnected", G_CALLBACK(&HttpServer::onGone), &delayed->gone);
  // Without the pause, libsoup would send an answer as soon as this handler returned.
  soup_server_message_pause(message);
  delayed_.insert(delayed);
  if (delayed->plan.hold) {
    delayed->plan.hold([this, delayed] {
      // The lookup compares the pointer without reading through it, so a call repeated after the
      // record was freed is not meant to touch it.
      if (delayed_.contains(delayed)) finishDelayed(delayed);
    });
  } else {
    delayed->timer = g_timeout_add(static_cast<guint>(delayed->plan.delayMs),
                                   &HttpServer::onDelayElapsed, delayed);
  }
}

// Only sets the flag and leaves the cleanup to finishDelayed or finishPending; both kinds of
// record pass the address of their own flag.
void HttpServer::onGone(SoupServerMessage*, gpointer gone) {
  *static_cast<bool*>(gone) = true;
}

gboolean HttpServer::onDelayElapsed(gpointer data) {
  auto* delayed = static_cast<Delayed*>(data);
  delayed->server->finishDelayed(delayed);
  // The record is already deleted here; this return value is what removes the timer.
  return G_SOURCE_REMOVE;
}

void HttpServer::finishDelayed(Delayed* delayed) {
  delayed_.erase(delayed);
  SoupServerMessage* message = delayed->message;
  // The signal handler points into the record, so it goes before the record is deleted. If the
  // request goes on to a deferred handler, answer takes its own reference and copies the request,
  // so both can be released here.
  g_signal_handler_disconnect(message, delayed->disconnectHandler);
  if (!delayed->gone) complete(message, delayed->request, delayed->plan, true);
  g_object_unref(message);
  delete delayed;
}

void HttpServer::complete(SoupServerMessage* message, Request& request, const Interception& plan,
                          bool paused) {
  // Drop wins over a prepared response, and both bypass the dispatcher. A dropped message is not
  // unpaused, as its connection is gone.
  if (plan.drop) {
    drop(message, request);
  } else if (plan.response) {
    send(message, request, *plan.response);
    if (paused) soup_server_message_unpause(message);
  } else {
    answer(message, request, paused);
  }
}

void HttpServer::answer(SoupServerMessage* message, Request& request, bool paused) {
  // The record copies the request before dispatch fills in parameters and caller; it is used only
  // for the method and path in the log.
  auto pending = std::make_shared<Pending>(Pending{this, message, request, paused});
  dispatcher_.dispatch(request,
                       [pending](const Response& response) { finishPending(pending, response); });
  // An answer given during dispatch has already been sent, so no reference, signal handler or
  // entry in pending_ is needed.
  if (pending->answered) return;
  g_object_ref(message);
  pending->disconnectHandler =
      g_signal_connect(message, "disconnected", G_CALLBACK(&HttpServer::onGone), &pending->gone);
  // A message that came through a delay is still paused and must not be paused again.
  if (!paused) soup_server_message_pause(message);
  pending->paused = true;
  pending_.insert(pending);
}

void HttpServer::finishPending(const std::shared_ptr<Pending>& pending, const Response& response) {
  HttpServer* server = pending->server;
  // Only the first answer counts, and none after the server is gone.
  if (server == nullptr || pending->answered) return;
  pending->answered = true;
  // When the client has left, nothing is sent, but the record is still released below.
  if (!pending->gone) {
    server->send(pending->message, pending->request, response);
    if (pending->paused) soup_server_message_unpause(pending->message);
  }
  // Zero means the answer came during dispatch, before anything was registered, so there is
  // nothing to undo.
  if (pending->disconnectHandler == 0) return;
  g_signal_handler_disconnect(pending->message, pending->disconnectHandler);
  g_object_unref(pending->message);
  server->pending_.erase(pending);
}

void HttpServer::send(SoupServerMessage* message, const Request& request,
                      const Response& response) {
  soup_server_message_set_status(message, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const auto& [name, value] : response.headers) {
    // Appending, not replacing, keeps several headers of the same name.
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  // With neither body nor content type, only status and headers are set.
  if (!response.body.empty() || !response.contentType.empty()) {
    soup_server_message_set_response(
        message, response.contentType.empty() ? nullptr : response.contentType.c_str(),
        SOUP_MEMORY_COPY, response.body.data(), response.body.size());
  }
  logLine(component::kHttpServer,
          request.method + " " + request.path + " " + std::to_string(response.status));
}

void HttpServer::drop(SoupServerMessage* message, const Request& request) {
  // Taking the connection away from the server discards the answer; closing it is
  // what the client sees.
  GIOStream* stream = soup_server_message_steal_connection(message);
  if (stream != nullptr) {
    // The stolen stream belongs to this function, which closes and releases it; an error on
    // closing is ignored, as no answer is due.
    g_io_stream_close(stream, nullptr, nullptr);
    g_object_unref(stream);
  }
  logLine(component::kHttpServer, request.method + " " + request.path + " dropped");
}

}  // namespace orvane::service
