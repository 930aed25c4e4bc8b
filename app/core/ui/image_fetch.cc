/*
 * Fetches an image body over HTTP and turns a download failure into an ImageFetchError whose kind
 * tells the caller whether a retry makes sense. The address is checked first, then a timer is
 * armed on the cancellable the caller passed in, and the body is gathered chunk by chunk and
 * tested once enough bytes are there. The timer and the caller stop a download through the same
 * cancellable, so the timer's own flag is what tells a timeout from a cancellation.
 */
#include "core/ui/image_fetch.h"

#include <string_view>
#include <utility>

#include "core/api/http_download.h"
#include "core/ui/image_decode.h"
#include "core/utils/glib_ptr.h"
#include "core/utils/unhandled_failures.h"

namespace orvane {

namespace {

constexpr auto kUriFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);

using Kind = ImageFetchError::Kind;

// Cancels the download when the deadline passes, and remembers that it did.
class Deadline {
 public:
  // The timer source holds a raw pointer to this object, so the object must stay at one address
  // while it lives; it fires from the default main context.
  Deadline(std::chrono::milliseconds limit, GCancellable* cancellable)
      : cancellable_(G_CANCELLABLE(g_object_ref(cancellable))) {
    // A negative limit counts as 0 and expires at once; cast without the clamp, -1 would become a
    // wait of about 49 days.
    timer_ = g_timeout_source_new(static_cast<guint>(std::max<long long>(limit.count(), 0)));
    g_source_set_callback(timer_, guardedCallback<&Deadline::onExpired>, this, nullptr);
    g_source_attach(timer_, g_main_context_default());
  }
  ~Deadline() {
    // Destroying the source keeps onExpired from running on a dead object, also when the timer
    // never fired.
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

ImageFetchError fetchError(const DownloadFailure& failure, const Deadline& deadline) {
  switch (failure.kind()) {
    case DownloadFailure::Kind::tooLarge:
      return ImageFetchError(Kind::refused, "immagine troppo grande");
    case DownloadFailure::Kind::truncated:
      return ImageFetchError(Kind::transient, "risposta interrotta");
    case DownloadFailure::Kind::network:
      break;
  }
  // Tested before the cancelled error: an expired deadline also ends in G_IO_ERROR_CANCELLED, and
  // would otherwise be reported as the caller's own cancellation.
  if (deadline.expired()) return ImageFetchError(Kind::transient, "tempo scaduto");
  if (g_error_matches(failure.error(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return ImageFetchError(Kind::cancelled, "annullato");
  }
  return ImageFetchError(Kind::transient, failure.what());
}

void checkAddress(const std::string& url) {
  UriPtr uri(g_uri_parse(url.c_str(), kUriFlags, nullptr));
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
  HttpDownload download(session, message.get(), cancellable, G_PRIORITY_LOW);
  std::string body;
  bool sniffed = false;
  // The first bytes tell an image: a page of HTML is given up before the rest comes.
  auto sniff = [&] {
    sniffed = true;
    if (!sniffImageFormat(body)) throw ImageFetchError(Kind::refused, "non è un'immagine");
  };
  HttpDownload::ChunkStep take = [&](std::string_view chunk) -> Task<void> {
    body.append(chunk);
    // Chunks may be of any size: after 5 bytes nothing is tested, after 9 more the body holds 14
    // and is tested, once.
    if (!sniffed && body.size() >= kImageSniffBytes) sniff();
    co_return;
  };
  try {
    co_await download.send();
    guint status = soup_message_get_status(message.get());
    if (status < 200 || status > 299) {
      // Not a DownloadFailure, so the catch below lets it through with its kind unchanged.
      throw ImageFetchError(Kind::refused, "stato " + std::to_string(status));
    }
    co_await download.readBody(limits.maxBytes, take);
  } catch (const DownloadFailure& failure) {
    throw fetchError(failure, deadline);
  }
  // A body shorter than kImageSniffBytes, even an empty one, has not been tested yet.
  if (!sniffed) sniff();
  co_return body;
}

}  // namespace orvane
