/*
 * Serves prepared documents over HTTP on a loopback port, from a thread with a main context of its
 * own, so a test may block while requests are answered. The constructor returns once run() has
 * reported its port. Each request goes through onRequest() to answer(), which counts it and builds
 * the response from documents_. mutex_ guards the documents, counts and held messages, and
 * changed_ reports both the start and each new request. release() and the destructor post their
 * work to the context, so libsoup is used on the server thread only.
 */
#include "support/feed_server.h"

#include <chrono>
#include <stdexcept>

namespace orvane::testing {

FeedServer::FeedServer() {
  context_ = g_main_context_new();
  loop_ = g_main_loop_new(context_, FALSE);
  thread_ = std::thread([this] { run(); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ready_; });
  // Port 0 means that listening failed and run() is ending. The thread is joined before the throw,
  // since destroying a joinable std::thread ends the program.
  if (port_ == 0) {
    lock.unlock();
    thread_.join();
    throw std::runtime_error("feed server: no port");
  }
}

FeedServer::~FeedServer() {
  release();
  // Posted after the work of release(), so held responses are resumed first. A direct quit could
  // come before g_main_loop_run() and be lost.
  g_main_context_invoke(
      context_,
      +[](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_);
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void FeedServer::run() {
  // libsoup attaches its sockets to the thread's default context; without this line they would not
  // be served by loop_.
  g_main_context_push_thread_default(context_);
  server_ = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server_, nullptr, &FeedServer::onRequest, this, nullptr);
  int port = 0;
  if (soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr)) {
    GSList* uris = soup_server_get_uris(server_);
    port = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }
  {
    std::lock_guard lock(mutex_);
    port_ = port;
    ready_ = true;
  }
  changed_.notify_all();
  if (port != 0) g_main_loop_run(loop_);
  soup_server_disconnect(server_);
  // Runs what is still ready after the disconnect, without waiting for more.
  while (g_main_context_iteration(context_, FALSE)) {
  }
  g_object_unref(server_);
  g_main_context_pop_thread_default(context_);
}

void FeedServer::serve(const std::string& path, Document document) {
  std::lock_guard lock(mutex_);
  documents_[path] = std::move(document);
}

// port_ no longer changes once the constructor has returned, so no lock is taken.
std::string FeedServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int FeedServer::requestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto found = counts_.find(path);
  return found == counts_.end() ? 0 : found->second;
}

// `count` is a total since the server started, not the number of requests after this call.
bool FeedServer::waitForRequests(const std::string& path, int count) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
    auto found = counts_.find(path);
    return found != counts_.end() && found->second >= count;
  });
}

void FeedServer::release() {
  g_main_context_invoke(
      context_,
      +[](gpointer data) -> gboolean {
        auto* self = static_cast<FeedServer*>(data);
        std::vector<SoupServerMessage*> held;
        {
          std::lock_guard lock(self->mutex_);
          // Emptied under the lock: a message held after this waits for the next release().
          held.swap(self->held_);
        }
        for (SoupServerMessage* message : held) {
          soup_server_message_unpause(message);
          g_object_unref(message);
        }
        return G_SOURCE_REMOVE;
      },
      this);
}

void FeedServer::onRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                           gpointer self) {
  static_cast<FeedServer*>(self)->answer(message, path);
}

void FeedServer::answer(SoupServerMessage* message, const std::string& path) {
  std::unique_lock lock(mutex_);
  // Counted before the lookup, so a path without a document counts as well. The lock is kept to
  // the end of answer(): when waitForRequests() returns, a held message is already in held_ for
  // release() to find.
  ++counts_[path];
  changed_.notify_all();
  auto found = documents_.find(path);
  if (found == documents_.end()) {
    soup_server_message_set_status(message, 404, nullptr);
    return;
  }
  const Document& document = found->second;
  // A redirect takes precedence: the document's status, headers and body are then not used.
  if (!document.redirectTo.empty()) {
    soup_server_message_set_redirect(message, 302, document.redirectTo.c_str());
    return;
  }
  soup_server_message_set_status(message, static_cast<guint>(document.status), nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  soup_message_headers_set_content_type(headers, document.contentType.c_str(), nullptr);
  for (const auto& [name, value] : document.headers) {
    soup_message_headers_replace(headers, name.c_str(), value.c_str());
  }
  // A chunked response declares no length in advance.
  if (document.chunked) soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  SoupMessageBody* body = soup_server_message_get_response_body(message);
  // The body is copied, as serve() may replace the document before it is sent.
  soup_message_body_append(body, SOUP_MEMORY_COPY, document.body.data(), document.body.size());
  soup_message_body_complete(body);
  if (document.held) {
    soup_server_message_pause(message);
    // The extra reference keeps the paused message alive until release() resumes it and drops the
    // reference.
    held_.push_back(SOUP_SERVER_MESSAGE(g_object_ref(message)));
  }
}

}  // namespace orvane::testing
