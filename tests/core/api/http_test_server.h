// An HTTP(S) server on an ephemeral 127.0.0.1 port inside the test process, on the same
// main loop as the client under test. Tests register a handler per exact path; every
// request is recorded. Unknown paths answer 404.
#pragma once

#include <glib.h>
#include <libsoup/soup.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/api/http_types.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {

// Handlers run inside dispatch(), on the thread that iterates the main loop, so a test has to keep
// that loop running while it waits for an answer. The server holds a bare pointer to this object,
// which therefore must stay at one address.
class HttpTestServer {
 public:
  // Holds copies, so a recorded request stays readable after its message is gone.
  struct Request {
    std::string method;
    std::string path;
    std::string query;  // as received, still percent-encoded
    HttpHeaders headers;
    std::string body;
  };
  using Handler = std::function<void(SoupServerMessage* message, const Request& request)>;

  // HTTPS when a certificate is given.
  explicit HttpTestServer(GTlsCertificate* certificate = nullptr) {
    server_ = certificate ? soup_server_new("tls-certificate", certificate, nullptr)
                          : soup_server_new(nullptr, nullptr);
    // A null path makes this the handler for every path; dispatch() then does the matching itself,
    // because libsoup's own handlers would also take the paths below theirs.
    soup_server_add_handler(server_, nullptr, &HttpTestServer::dispatch, this, nullptr);
    GError* error = nullptr;
    auto options = static_cast<SoupServerListenOptions>(
        SOUP_SERVER_LISTEN_IPV4_ONLY | (certificate ? SOUP_SERVER_LISTEN_HTTPS : 0));
    // Port 0 lets the system pick a free port, so tests running side by side don't collide.
    if (!soup_server_listen_local(server_, 0, options, &error)) {
      std::string text = error->message;
      g_error_free(error);
      throw std::runtime_error("test server: " + text);
    }
    // The port chosen by the system is known only after listening. The caller owns both the list
    // and its URIs, hence the full free.
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    scheme_ = certificate ? "https" : "http";
  }

  // The order matters: paused messages are resumed first, then the server stops listening and
  // drops its connections, and the loop runs until nothing is pending or 500 ms have passed.
  // Callbacks that carry `this` thus get their turn while the object still exists.
  ~HttpTestServer() {
    releaseHeld();
    soup_server_disconnect(server_);
    // Lets the server finish with what the loop still holds for it.
    iterateUntil([] { return !g_main_context_pending(nullptr); }, std::chrono::milliseconds(500));
    g_object_unref(server_);
  }

  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  std::string origin() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return origin() + path; }

  // A second handler for the same path replaces the first. The path is matched without its query,
  // so "/a?x=1" goes to the handler of "/a".
  void on(const std::string& path, Handler handler) { handlers_[path] = std::move(handler); }

  const std::vector<Request>& requests() const { return requests_; }
  std::vector<Request> requestsTo(const std::string& path) const {
    std::vector<Request> found;
    for (const auto& request : requests_) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  // Requests answered 404 count too, since dispatch() records before it looks for a handler.
  int count(const std::string& path) const { return static_cast<int>(requestsTo(path).size()); }

  // Keeps the answer set on `message` back until releaseHeld().
  void hold(SoupServerMessage* message) {
    // Pausing stops libsoup from sending the answer when the handler returns; the extra reference
    // keeps the message alive until releaseHeld() gives it back.
    soup_server_message_pause(message);
    held_.push_back(SOUP_SERVER_MESSAGE(g_object_ref(message)));
  }
  int heldCount() const { return static_cast<int>(held_.size()); }
  void releaseHeld() {
    // The list is emptied before the loop, so a hold() made meanwhile goes into a fresh list and
    // not into the one being walked. A second call finds nothing to do, which lets the destructor
    // call this after a test already has.
    for (SoupServerMessage* message : std::exchange(held_, {})) {
      soup_server_message_unpause(message);
      g_object_unref(message);
    }
  }

  static void reply(SoupServerMessage* message, int status, const std::string& contentType,
                    const std::string& body) {
    soup_server_message_set_status(message, static_cast<guint>(status), nullptr);
    // SOUP_MEMORY_COPY makes libsoup keep its own copy, needed because the body may be a
    // temporary, as the dump() in replyJson() is.
    soup_server_message_set_response(message, contentType.c_str(), SOUP_MEMORY_COPY, body.data(),
                                     body.size());
  }
  static void replyJson(SoupServerMessage* message, int status, const nlohmann::json& body) {
    reply(message, status, "application/json", body.dump());
  }
  static void redirect(SoupServerMessage* message, int status, const std::string& location) {
    soup_server_message_set_redirect(message, static_cast<guint>(status), location.c_str());
  }
  // Answers with `bytes` written as they are on the connection (status line, headers
  // and body), then closes it.
  static void replyRaw(SoupServerMessage* message, const std::string& bytes) {
    // Stealing takes the connection away from the server, so libsoup adds no status line or header
    // of its own. The stream now belongs to this function, which must close and release it.
    GIOStream* connection = soup_server_message_steal_connection(message);
    // The write blocks this thread, the same one on which the client reads, so `bytes` should be
    // small enough for the socket buffers. Errors are ignored: the client may have gone already.
    g_output_stream_write_all(g_io_stream_get_output_stream(connection), bytes.data(), bytes.size(),
                              nullptr, nullptr, nullptr);
    g_io_stream_close(connection, nullptr, nullptr);
    g_object_unref(connection);
  }
  // Closes the connection without answering.
  static void drop(SoupServerMessage* message) {
    GIOStream* connection = soup_server_message_steal_connection(message);
    g_io_stream_close(connection, nullptr, nullptr);
    g_object_unref(connection);
  }

 private:
  // Static because libsoup takes a plain C callback; the object comes back through `data`. The
  // request is recorded before its handler runs, so a handler that looks at requests() or count()
  // finds its own request included.
  static void dispatch(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                       gpointer data) {
    auto* self = static_cast<HttpTestServer*>(data);
    Request request;
    request.method = soup_server_message_get_method(message);
    request.path = path;
    // Null when the URI has no query, and a std::string cannot be assigned from null.
    const char* query = g_uri_get_query(soup_server_message_get_uri(message));
    request.query = query ? query : "";
    // Called once per header line; for a name sent twice the later value replaces the earlier.
    soup_message_headers_foreach(
        soup_server_message_get_request_headers(message),
        [](const char* name, const char* value, gpointer headers) {
          (*static_cast<HttpHeaders*>(headers))[name] = value;
        },
        &request.headers);
    GBytes* body = soup_message_body_flatten(soup_server_message_get_request_body(message));
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
    // An empty body may come as a null pointer with size 0, which assign() gets as "" instead.
    request.body.assign(bytes ? bytes : "", size);
    g_bytes_unref(body);
    self->requests_.push_back(request);

    auto handler = self->handlers_.find(request.path);
    if (handler == self->handlers_.end()) {
      reply(message, 404, "text/plain", "not found");
      return;
    }
    // The handler gets the local copy, not the element of requests_, whose address can change when
    // the vector grows.
    handler->second(message, request);
  }

  SoupServer* server_ = nullptr;
  int port_ = 0;
  std::string scheme_;
  std::map<std::string, Handler> handlers_;
  std::vector<Request> requests_;
  // Owns one reference per message, taken in hold() and dropped in releaseHeld().
  std::vector<SoupServerMessage*> held_;
};

// A bare listener on 127.0.0.1 that records each request line exactly as it was sent,
// the target still percent-encoded (an HTTP server decodes it), and answers every
// request "204 No Content" on a connection of its own. For requests without a body.
class RequestLineRecorder {
 public:
  RequestLineRecorder() : service_(g_socket_service_new()) {
    g_autoptr(GInetAddress) loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    g_autoptr(GSocketAddress) any = g_inet_socket_address_new(loopback, 0);
    // Receives the address really bound, with the port the system chose for the 0 above. The
    // autoptrs release all three objects on the throw as well.
    g_autoptr(GSocketAddress) bound = nullptr;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_), any, G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_TCP, nullptr, &bound, nullptr)) {
      throw std::runtime_error("request line recorder: no port");
    }
    port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    g_signal_connect(service_, "incoming", G_CALLBACK(&RequestLineRecorder::onIncoming), this);
    g_socket_service_start(service_);
  }
  ~RequestLineRecorder() {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
  }
  RequestLineRecorder(const RequestLineRecorder&) = delete;
  RequestLineRecorder& operator=(const RequestLineRecorder&) = delete;

  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // "METHOD target HTTP/1.1", in the order they came.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // State of one connection, made in onIncoming() and deleted by the onRead() that ends it. It
  // lives on the heap because the asynchronous read writes into `buffer` after the function that
  // started it has returned.
  struct Reading {
    RequestLineRecorder* recorder;
    GSocketConnection* connection;
    std::string head;
    char buffer[4096];
  };

  static gboolean onIncoming(GSocketService*, GSocketConnection* connection, GObject*,
                             gpointer data) {
    // The service drops its reference once the signal is over, and a connection without references
    // is closed; the one taken here keeps it open while reads are pending.
    auto* reading = new Reading{static_cast<RequestLineRecorder*>(data),
                                G_SOCKET_CONNECTION(g_object_ref(connection)),
                                {},
                                {}};
    readMore(reading);
    return TRUE;
  }
  static void readMore(Reading* reading) {
    g_input_stream_read_async(g_io_stream_get_input_stream(G_IO_STREAM(reading->connection)),
                              reading->buffer, sizeof reading->buffer, G_PRIORITY_DEFAULT, nullptr,
                              &RequestLineRecorder::onRead, reading);
  }
  // Reads follow one another until the blank line that ends the headers, so a head split as "GET
  // /a HT" and "TP/1.1\r\n\r\n" is put together in `head`. Size 0 (the client closed) or -1 (an
  // error) ends the chain too, with no line recorded and no answer sent.
  static void onRead(GObject* stream, GAsyncResult* result, gpointer data) {
    auto* reading = static_cast<Reading*>(data);
    gssize size = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, nullptr);
    if (size > 0) reading->head.append(reading->buffer, static_cast<std::size_t>(size));
    auto end = reading->head.find("\r\n\r\n");
    if (size > 0 && end == std::string::npos) return readMore(reading);
    if (end != std::string::npos) {
      // Cuts at the first line break: "GET /a%20b HTTP/1.1\r\nHost: x" is recorded as "GET /a%20b
      // HTTP/1.1".
      reading->recorder->lines_.push_back(reading->head.substr(0, reading->head.find("\r\n")));
      const std::string answer =
          "HTTP/1.1 204 No Content\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
      g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(reading->connection)),
                                answer.data(), answer.size(), nullptr, nullptr, nullptr);
    }
    // Reached once per connection, answered or not; `reading` must not be used after this.
    g_io_stream_close(G_IO_STREAM(reading->connection), nullptr, nullptr);
    g_object_unref(reading->connection);
    delete reading;
  }

  GSocketService* service_;
  guint16 port_ = 0;
  std::vector<std::string> lines_;
};

// A self-signed certificate for 127.0.0.1, made with the openssl tool for this run.
class TestCertificate {
 public:
  TestCertificate() : threadsBefore_(threadCount()) {
    std::string key = (dir_ / "key.pem").string();
    path_ = (dir_ / "cert.pem").string();
    // "-nodes" leaves the key unencrypted, so it loads without a passphrase. The subjectAltName
    // entry is what a client checks when it connects to an address instead of a name. The closing
    // null ends the list for g_spawn_sync.
    const char* argv[] = {"openssl",
                          "req",
                          "-x509",
                          "-newkey",
                          "ec",
                          "-pkeyopt",
                          "ec_paramgen_curve:prime256v1",
                          "-nodes",
                          "-days",
                          "2",
                          "-subj",
                          "/CN=127.0.0.1",
                          "-addext",
                          "subjectAltName=IP:127.0.0.1",
                          "-keyout",
                          key.c_str(),
                          "-out",
                          path_.c_str(),
                          nullptr};
    gint status = 0;
    // When the tool can't be started or exits with an error, both pointers stay null and ready()
    // is false, so a test has to ask ready() before it uses them.
    if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                               G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, nullptr, nullptr, &status, nullptr) ||
        !g_spawn_check_wait_status(status, nullptr)) {
      return;
    }
    certificate_ = g_tls_certificate_new_from_files(path_.c_str(), key.c_str(), nullptr);
    // Being self-signed, the certificate is its own issuer, so the same file serves as the list of
    // trusted authorities.
    database_ = g_tls_file_database_new(path_.c_str(), nullptr);
  }
  // GLib keeps idle worker threads, and one that checked a certificate holds thread-local
  // storage of libgnutls that LeakSanitizer (gcc 12) cannot scan: it stops with a fatal
  // error at exit. The idle threads are let go once the test is over.
  ~TestCertificate() {
    if (certificate_) g_object_unref(certificate_);
    if (database_) g_object_unref(database_);
    // A limit of 0 also keeps threads that finish later from going idle. They end on their own
    // time, so the wait below gives them up to two seconds to fall back to the count taken at the
    // start.
    g_thread_pool_set_max_unused_threads(0);
    g_thread_pool_stop_unused_threads();
    iterateUntil([this] { return threadCount() <= threadsBefore_; }, std::chrono::seconds(2));
  }
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  bool ready() const { return certificate_ && database_; }
  GTlsCertificate* certificate() const { return certificate_; }
  // A database that trusts only this certificate.
  GTlsDatabase* database() const { return database_; }

 private:
  // Linux lists each thread of the process as one entry of this directory.
  static std::size_t threadCount() {
    auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
  }

  // Declared first so that it is initialised first, before anything here can start a thread.
  std::size_t threadsBefore_;
  TempDir dir_;
  std::string path_;
  GTlsCertificate* certificate_ = nullptr;
  GTlsDatabase* database_ = nullptr;
};

}  // namespace orvane::testing
