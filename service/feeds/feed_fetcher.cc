/*
 * Each download is a chain of main-loop callbacks sharing one heap-allocated Download. fetch
 * starts it, onSent judges the status and declared size, readMore and onRead alternate until an
 * empty chunk, and finish reports the result and frees the record. The network check and the
 * deadline do not end a download themselves: they note a reason and cancel, and the pending call
 * then comes back through onSent or onRead into finish.
 */
#include "feeds/feed_fetcher.h"

#include "log/print_line.h"
#include "text/ascii_case.h"

namespace orvane::service {

namespace {

constexpr gsize kReadChunk = 64 * 1024;

const char* const kUnreachable = "Impossibile leggere un feed a questo indirizzo";
const char* const kPrivateNetwork = "Il servizio non legge indirizzi di una rete privata o locale";
const char* const kTooLarge = "Il documento a questo indirizzo è troppo grande";
const char* const kTooSlow = "L'indirizzo non ha risposto in tempo";

}  // namespace

// Created by fetch and deleted only by finish. Its raw pointer is the user data of the signal
// handler, the timer and the pending asynchronous call, so it has to stay alive until that call
// has come back, even after the fetcher is destroyed.
struct FeedFetcher::Download {
  FeedFetcher* owner;  // none once the fetcher is gone
  std::function<void(FetchResult)> done;
  SoupMessage* message = nullptr;
  GCancellable* cancellable = g_cancellable_new();
  GInputStream* stream = nullptr;
  guint deadline = 0;
  std::string body;
  std::optional<std::string> refusal;  // why the download was cancelled, when it was
  bool forbidden = false;

  ~Download() {
    if (deadline != 0) g_source_remove(deadline);
    g_clear_object(&stream);
    g_clear_object(&message);
    g_object_unref(cancellable);
  }
  void refuse(const char* reason) {
    // The first reason stands: a deadline that passes after an address was refused does not
    // replace kPrivateNetwork.
    if (!refusal) refusal = reason;
    g_cancellable_cancel(cancellable);
  }
};

FeedFetcher::FeedFetcher(FeedNetworkRules rules, FetchLimits limits)
    : rules_(std::move(rules)),
      limits_(limits),
      session_(soup_session_new_with_options("timeout", limits.stepSeconds, "user-agent",
                                             "orvane-service", nullptr)) {
  // With no proxy in between, the peer that onNetworkEvent checks is the feed's host itself.
  soup_session_set_proxy_resolver(session_, nullptr);
}

FeedFetcher::~FeedFetcher() {
  // The records cannot be deleted here, as their asynchronous calls still hold them. Clearing
  // owner first makes finish leave inFlight_ alone and free the record without calling done.
  for (Download* download : inFlight_) {
    download->owner = nullptr;
    g_cancellable_cancel(download->cancellable);
  }
  soup_session_abort(session_);
  g_object_unref(session_);
}

void FeedFetcher::fetch(const std::string& url, std::function<void(FetchResult)> done) {
  g_autoptr(GUri) uri =
      g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  std::string scheme = uri ? asciiLower(g_uri_get_scheme(uri)) : "";
  // An address that does not parse has the empty scheme and is turned away here too. In this case
  // done runs before fetch returns; otherwise it runs later, from the main loop.
  if (scheme != "http" && scheme != "https") {
    done(FetchResult{kUnreachable, {}, {}, url});
    return;
  }
  auto* download = new Download{this, std::move(done)};
  download->message = soup_message_new_from_uri("GET", uri);
  soup_message_headers_replace(
      soup_message_get_request_headers(download->message), "Accept",
      "application/rss+xml, application/atom+xml, application/xml;q=0.9, text/xml;q=0.9, "
      "text/html;q=0.5, */*;q=0.1");
  g_signal_connect(download->message, "network-event", G_CALLBACK(&FeedFetcher::onNetworkEvent),
                   download);
  // The session's time-out starts again with each wait: with the default limits a server sending a
  // few bytes every 9 seconds never reaches its 10, but is stopped here at about 20.
  download->deadline =
      g_timeout_add_seconds(limits_.overallSeconds, &FeedFetcher::onDeadline, download);
  inFlight_.insert(download);
  soup_session_send_async(session_, download->message, G_PRIORITY_DEFAULT, download->cancellable,
                          &FeedFetcher::onSent, download);
}

void FeedFetcher::onNetworkEvent(SoupMessage*, GSocketClientEvent event, GIOStream* connection,
                                 gpointer data) {
  // CONNECTING names the address about to be connected to, CONNECTED the peer.
  if (event != G_SOCKET_CLIENT_CONNECTING && event != G_SOCKET_CLIENT_CONNECTED) return;
  auto* download = static_cast<Download*>(data);
  if (download->owner == nullptr || !G_IS_SOCKET_CONNECTION(connection)) return;
  g_autoptr(GSocketAddress) remote =
      g_socket_connection_get_remote_address(G_SOCKET_CONNECTION(connection), nullptr);
  // An address that is missing or is not an IP one is refused like a forbidden one. One refusal
  // cancels the whole download, whatever other addresses the name has.
  if (remote == nullptr || !G_IS_INET_SOCKET_ADDRESS(remote) ||
      !download->owner->rules_.permits(
          g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(remote)))) {
    download->forbidden = true;
    download->refuse(kPrivateNetwork);
  }
}

gboolean FeedFetcher::onDeadline(gpointer data) {
  auto* download = static_cast<Download*>(data);
  // The source goes away on return, so its id is cleared to keep the destructor from removing it
  // again.
  download->deadline = 0;
  download->refuse(kTooSlow);
  return G_SOURCE_REMOVE;
}

void FeedFetcher::onSent(GObject* session, GAsyncResult* result, gpointer data) {
  auto* download = static_cast<Download*>(data);
  g_autoptr(GError) error = nullptr;
  download->stream = soup_session_send_finish(SOUP_SESSION(session), result, &error);
  if (download->stream == nullptr) {
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) download->refusal = kTooSlow;
    return finish(download, download->refusal.value_or(kUnreachable));
  }
  guint status = soup_message_get_status(download->message);
  if (status < 200 || status >= 300) return finish(download, kUnreachable);
  // The length is 0 when the answer declares none; such a body is measured only as it arrives, in
  // onRead.
  goffset declared =
      soup_message_headers_get_content_length(soup_message_get_response_headers(download->message));
  if (download->owner != nullptr &&
      declared > static_cast<goffset>(download->owner->limits_.maxBytes)) {
    return finish(download, kTooLarge);
  }
  // The body grows in one piece when its size is known (a doubling buffer would hold up to
  // twice the document while it downloads).
  if (declared > 0) download->body.reserve(static_cast<std::size_t>(declared));
  readMore(download);
}

void FeedFetcher::readMore(Download* download) {
  g_input_stream_read_bytes_async(download->stream, kReadChunk, G_PRIORITY_DEFAULT,
                                  download->cancellable, &FeedFetcher::onRead, download);
}

void FeedFetcher::onRead(GObject* stream, GAsyncResult* result, gpointer data) {
  auto* download = static_cast<Download*>(data);
  g_autoptr(GError) error = nullptr;
  g_autoptr(GBytes) bytes =
      g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
  if (bytes == nullptr) return finish(download, download->refusal.value_or(kUnreachable));
  gsize size = 0;
  const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // An empty chunk is the end of the body, the one way to a result without a failure.
  if (size == 0) return finish(download, std::nullopt);
  download->body.append(chunk, size);
  // Counts the bytes received, whatever length was declared; at most one chunk of 64 KiB goes
  // beyond the limit before the download stops.
  if (download->owner != nullptr && download->body.size() > download->owner->limits_.maxBytes) {
    return finish(download, kTooLarge);
  }
  readMore(download);
}

void FeedFetcher::finish(Download* download, std::optional<std::string> failure) {
  FeedFetcher* owner = download->owner;
  if (owner != nullptr) {
    owner->inFlight_.erase(download);
    FetchResult result;
    result.failure = std::move(failure);
    result.forbidden = download->forbidden;
    GUri* uri = soup_message_get_uri(download->message);
    g_autofree gchar* finalUrl = g_uri_to_string(uri);
    result.finalUrl = finalUrl;
    if (!result.failure) {
      result.body = std::move(download->body);
      SoupMessageHeaders* headers = soup_message_get_response_headers(download->message);
      GHashTable* parameters = nullptr;
      const char* type = soup_message_headers_get_content_type(headers, &parameters);
      result.contentType = type ? type : "";
      if (parameters != nullptr) {
        const auto* charset = static_cast<const char*>(g_hash_table_lookup(parameters, "charset"));
        result.charset = charset ? charset : "";
        g_hash_table_destroy(parameters);
      }
      if (const char* location = soup_message_headers_get_one(headers, "Content-Location")) {
        result.contentLocation = location;
      }
    } else {
      // The host only: a feed's path or query may hold a private token.
      logLine(component::kFeedFetcher,
              std::string("feed from ") + g_uri_get_host(uri) + " not read: " + *result.failure);
    }
    // done may start another fetch, as the feed reader does, so the record is gone before it runs
    // and neither it nor owner is used afterwards.
    auto done = std::move(download->done);
    delete download;
    done(std::move(result));
    return;
  }
  delete download;
}

}  // namespace orvane::service
