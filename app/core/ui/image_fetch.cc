#include "core/ui/image_fetch.h"

#include <memory>
#include <string_view>
#include <utility>

#include "core/api/peer_close_watch.h"
#include "core/async/main_loop.h"
#include "core/ui/image_decode.h"
#include "core/utils/glib_text.h"

namespace orvane {

namespace {

constexpr gsize kReadChunk = 64 * 1024;
constexpr auto kUriFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);

using Kind = ImageFetchError::Kind;

struct ObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct UriUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
struct BytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

// Cancels the download when the deadline passes, and remembers that it did.
class Deadline {
 public:
  Deadline(std::chrono::milliseconds limit, GCancellable* cancellable)
      : cancellable_(G_CANCELLABLE(g_object_ref(cancellable))) {
    timer_ = g_timeout_source_new(static_cast<guint>(std::max<long long>(limit.count(), 0)));
    g_source_set_callback(timer_, &Deadline::onExpired, this, nullptr);
    g_source_attach(timer_, g_main_context_default());
  }
  ~Deadline() {
    g_source_destroy(timer_);
    g_source_unref(timer_);
    g_object_unref(cancellable_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  bool expired() const { return expired_; }

 private:
  static gboolean onExpired(gpointer data) {
    auto* self = static_cast<Deadline*>(data);
    self->expired_ = true;
    g_cancellable_cancel(self->cancellable_);
    return G_SOURCE_REMOVE;
  }

  GCancellable* cancellable_;
  GSource* timer_ = nullptr;
  bool expired_ = false;
};

ImageFetchError errorFrom(GError* error, const Deadline& deadline) {
  bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  std::string text = takeErrorMessage(error);
  if (deadline.expired()) return ImageFetchError(Kind::transient, "tempo scaduto");
  if (cancelled) return ImageFetchError(Kind::cancelled, "annullato");
  return ImageFetchError(Kind::transient, text);
}

// Gives up a body that will not be read to its end; the connection is not reused.
void abandon(GInputStream* stream, GCancellable* cancellable) {
  g_cancellable_cancel(cancellable);
  g_input_stream_close(stream, cancellable, nullptr);
}

void checkAddress(const std::string& url) {
  std::unique_ptr<GUri, UriUnref> uri(g_uri_parse(url.c_str(), kUriFlags, nullptr));
  if (!uri) throw ImageFetchError(Kind::refused, "indirizzo non valido");
  std::string_view scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  if ((g_ascii_strcasecmp(scheme.data(), "http") != 0 &&
       g_ascii_strcasecmp(scheme.data(), "https") != 0) ||
      host == nullptr || *host == '\0') {
    throw ImageFetchError(Kind::refused, "indirizzo non valido");
  }
  if (g_uri_get_userinfo(uri.get()) != nullptr) {
    throw ImageFetchError(Kind::refused, "indirizzo con credenziali rifiutato");
  }
}

}  // namespace

SoupSession* newImageSession() {
  SoupSession* session = soup_session_new_with_options("max-conns", 16, "max-conns-per-host", 4,
                                                       "user-agent", nullptr, nullptr);
  soup_session_remove_feature_by_type(session, SOUP_TYPE_AUTH_MANAGER);
  soup_session_remove_feature_by_type(session, SOUP_TYPE_COOKIE_JAR);
  // The longest silence on a connection; the deadline bounds the whole download.
  soup_session_set_timeout(session, 20);
  return session;
}

Task<std::string> fetchImageBytes(SoupSession* session, std::string url, GCancellable* cancellable,
                                  ImageFetchLimits limits) {
  checkAddress(url);
  if (g_cancellable_is_cancelled(cancellable)) throw ImageFetchError(Kind::cancelled, "annullato");
  Deadline deadline(limits.deadline, cancellable);
  ObjectPtr<SoupMessage> message(soup_message_new("GET", url.c_str()));
  if (!message) throw ImageFetchError(Kind::refused, "indirizzo non valido");
  PeerCloseWatch closes;
  closes.follow(message.get());

  AsyncResult sent = co_await gioCall([&](GAsyncReadyCallback done, gpointer data) {
    soup_session_send_async(session, message.get(), G_PRIORITY_LOW, cancellable, done, data);
  });
  GError* error = nullptr;
  ObjectPtr<GInputStream> stream(soup_session_send_finish(session, sent.get(), &error));
  if (!stream) throw errorFrom(error, deadline);

  guint status = soup_message_get_status(message.get());
  if (status < 200 || status > 299) {
    abandon(stream.get(), cancellable);
    throw ImageFetchError(Kind::refused, "stato " + std::to_string(status));
  }
  SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());
  SoupEncoding encoding = soup_message_headers_get_encoding(headers);
  auto declared = encoding == SOUP_ENCODING_CONTENT_LENGTH
                      ? static_cast<std::size_t>(soup_message_headers_get_content_length(headers))
                      : std::size_t{0};
  if (declared > limits.maxBytes) {
    abandon(stream.get(), cancellable);
    throw ImageFetchError(Kind::refused, "immagine troppo grande");
  }

  std::string body;
  bool sniffed = false;
  for (;;) {
    AsyncResult read = co_await gioCall([&](GAsyncReadyCallback done, gpointer data) {
      g_input_stream_read_bytes_async(stream.get(), kReadChunk, G_PRIORITY_LOW, cancellable, done,
                                      data);
    });
    std::unique_ptr<GBytes, BytesUnref> chunk(
        g_input_stream_read_bytes_finish(stream.get(), read.get(), &error));
    if (!chunk) {
      auto failure = errorFrom(error, deadline);
      abandon(stream.get(), cancellable);
      throw failure;
    }
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(chunk.get(), &size));
    if (size > 0 && body.size() + size > limits.maxBytes) {
      abandon(stream.get(), cancellable);
      throw ImageFetchError(Kind::refused, "immagine troppo grande");
    }
    if (size > 0) body.append(bytes, size);
    if (!sniffed && (body.size() >= kImageSniffBytes || size == 0)) {
      sniffed = true;
      if (!sniffImageFormat(body)) {
        abandon(stream.get(), cancellable);
        throw ImageFetchError(Kind::refused, "non è un'immagine");
      }
    }
    if (size == 0) break;
  }
  bool cutShort = encoding == SOUP_ENCODING_CONTENT_LENGTH
                      ? body.size() != declared
                      : encoding == SOUP_ENCODING_CHUNKED && closes.closedByPeer(message.get()) &&
                            !soup_message_headers_header_contains(headers, "Connection", "close");
  g_input_stream_close(stream.get(), nullptr, nullptr);
  if (cutShort) throw ImageFetchError(Kind::transient, "risposta interrotta");
  co_return body;
}

}  // namespace orvane
