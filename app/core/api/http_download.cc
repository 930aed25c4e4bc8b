#include "core/api/http_download.h"

#include <optional>
#include <string>

#include "core/api/peer_close_watch.h"
#include "core/async/main_loop.h"

namespace orvane {

namespace {

constexpr gsize kReadChunk = 64 * 1024;
constexpr char kCloseWatchKey[] = "orvane-peer-close-watch";

// The session's watch over its connections: one for all its messages, since a connection
// kept from one message carries the next, which sees no network event of its own.
PeerCloseWatch& closeWatchOf(SoupSession* session) {
  auto* watch = static_cast<PeerCloseWatch*>(g_object_get_data(G_OBJECT(session), kCloseWatchKey));
  if (watch) return *watch;
  watch = new PeerCloseWatch;
  g_object_set_data_full(G_OBJECT(session), kCloseWatchKey, watch,
                         [](gpointer data) { delete static_cast<PeerCloseWatch*>(data); });
  return *watch;
}

const char* kindText(DownloadFailure::Kind kind) {
  switch (kind) {
    case DownloadFailure::Kind::tooLarge:
      return "corpo della risposta oltre il limite";
    case DownloadFailure::Kind::truncated:
      return "corpo della risposta interrotto";
    case DownloadFailure::Kind::network:
      break;
  }
  return "rete";
}

// A failed read. libsoup fails the read that meets the end of a body short of its
// declared length with "partial input".
DownloadFailure readFailure(GError* error) {
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT)) {
    g_error_free(error);
    return DownloadFailure(DownloadFailure::Kind::truncated);
  }
  return DownloadFailure(error);
}

// Whether the bytes received are the bytes that travelled, which Content-Length counts:
// libsoup decodes a compressed body.
bool isIdentityCoded(SoupMessageHeaders* headers) {
  const char* coding = soup_message_headers_get_one(headers, "Content-Encoding");
  return coding == nullptr || g_ascii_strcasecmp(coding, "identity") == 0;
}

}  // namespace

DownloadFailure::DownloadFailure(Kind kind) : std::runtime_error(kindText(kind)), kind_(kind) {}

DownloadFailure::DownloadFailure(GError* error)
    : std::runtime_error(error->message ? error->message : ""),
      kind_(Kind::network),
      error_(error, &g_error_free) {}

HttpDownload::HttpDownload(SoupSession* session, SoupMessage* message, GCancellable* cancellable,
                           int priority)
    : session_(session), message_(message), cancellable_(cancellable), priority_(priority) {
  closeWatchOf(session_).follow(message_);
}

HttpDownload::~HttpDownload() {
  if (stream_ && !bodyRead_) abandon();
  closeWatchOf(session_).unfollow(message_);
}

void HttpDownload::abandon() {
  g_cancellable_cancel(cancellable_);
  g_input_stream_close(stream_.get(), cancellable_, nullptr);
}

Task<void> HttpDownload::send() {
  AsyncResult sent = co_await gioCall([this](GAsyncReadyCallback done, gpointer data) {
    soup_session_send_async(session_, message_, priority_, cancellable_, done, data);
  });
  GError* error = nullptr;
  stream_.reset(soup_session_send_finish(session_, sent.get(), &error));
  if (!stream_) throw DownloadFailure(error);
}

Task<void> HttpDownload::readBody(std::size_t maxBytes, const ChunkStep& onChunk) {
  SoupMessageHeaders* headers = soup_message_get_response_headers(message_);
  SoupEncoding encoding = soup_message_headers_get_encoding(headers);
  std::optional<std::size_t> declared;
  if (encoding == SOUP_ENCODING_CONTENT_LENGTH) {
    declared = static_cast<std::size_t>(soup_message_headers_get_content_length(headers));
  }
  if (declared && *declared > maxBytes) throw DownloadFailure(DownloadFailure::Kind::tooLarge);
  std::size_t received = 0;
  for (;;) {
    AsyncResult read = co_await gioCall([this](GAsyncReadyCallback done, gpointer data) {
      g_input_stream_read_bytes_async(stream_.get(), kReadChunk, priority_, cancellable_, done,
                                      data);
    });
    GError* error = nullptr;
    BytesPtr chunk(g_input_stream_read_bytes_finish(stream_.get(), read.get(), &error));
    if (!chunk) throw readFailure(error);
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(chunk.get(), &size));
    if (size == 0) break;
    if (received + size > maxBytes) throw DownloadFailure(DownloadFailure::Kind::tooLarge);
    received += size;
    co_await onChunk(std::string_view(bytes, size));
  }
  // libsoup takes a connection closed where the next chunk's size is due for the end of
  // a chunked body (peer_close_watch.h). A declared length is checked here as well, not
  // left to the transport alone.
  bool cutShort = encoding == SOUP_ENCODING_CHUNKED
                      ? closeWatchOf(session_).closedByPeer(message_) &&
                            !soup_message_headers_header_contains(headers, "Connection", "close")
                      : declared && isIdentityCoded(headers) && received < *declared;
  if (cutShort) throw DownloadFailure(DownloadFailure::Kind::truncated);
  bodyRead_ = true;
  g_input_stream_close(stream_.get(), nullptr, nullptr);
}

}  // namespace orvane
