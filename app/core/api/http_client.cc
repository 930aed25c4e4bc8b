/*
 * Sends HTTP requests through libsoup as coroutines and returns the decoded answer, or raises
 * HttpFailure. A request goes through perform(), which runs the request step and offers a failure
 * to the error step, then transfer(), which follows redirects itself, then exchange(), which puts
 * one message on the wire. Time-outs, the end of the owner's lifetime and the client's destructor
 * stop a send in the same way, by cancelling its GCancellable; the PhaseWatch tells afterwards
 * whether it was a time-out. Running requests share the ClientCore, which therefore outlives the
 * HttpClient until the last of them ends.
 */
#include "core/api/http_client.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/api/body_decode.h"
#include "core/api/http_download.h"
#include "core/async/main_loop.h"
#include "core/async/worker.h"
#include "core/utils/glib_ptr.h"
#include "core/utils/glib_text.h"
#include "core/utils/unhandled_failures.h"

namespace orvane {

namespace {

constexpr auto kUriFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);

// Bodies from this size on are decoded on the client's worker: parsing megabytes of JSON
// would hold up the window for as long.
constexpr std::size_t kDecodeOnWorkerBytes = 64 * 1024;

// Session and steps, shared with the requests that are running so that a request
// resumed after the client is gone still finds what it uses.
struct ClientCore {
  // `decoder` is only borrowed, while `tlsDatabase` carries a reference that HttpClient's
  // constructor takes and the destructor below releases.
  HttpClientConfig config;
  SoupSession* session = nullptr;
  HttpClient::RequestStep requestStep;
  HttpClient::ErrorStep errorStep;
  // Set by ~HttpClient before it cancels anything: a request that resumes afterwards calls no step
  // and starts no new transfer.
  bool closed = false;
  // Plain pointers: each RunningEntry adds its send's cancellable and takes it out before the send
  // drops its reference.
  std::set<GCancellable*> running;
  std::unique_ptr<WorkerThread> ownDecoder;  // started with the first large body

  // The configured worker wins over an own one. Nothing guards the lazy start, so this must be
  // called from the thread the requests run on.
  WorkerThread& decoder() {
    if (config.decoder != nullptr) return *config.decoder;
    if (!ownDecoder) ownDecoder = std::make_unique<WorkerThread>("orvane-json");
    return *ownDecoder;
  }

  ~ClientCore() {
    if (config.tlsDatabase) g_object_unref(config.tlsDatabase);
    g_object_unref(session);
  }
};

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A path may bring a query of its own: "/items?x=1" with page = 2 gives "/items?x=1&page=2", while
// "/items" gives "/items?page=2". Names and values are escaped here, the path is not.
std::string requestUrl(const std::string& base, const HttpRequest& request) {
  std::string url = base + request.path;
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : request.query) {
    url += separator;
    url += escapeUriComponent(name) + "=" + escapeUriComponent(value);
    separator = '&';
  }
  return url;
}

// Also requires a host. sameOrigin() reads the host without a null check, so both of its addresses
// must have passed this test.
bool isHttpScheme(GUri* uri) {
  std::string scheme = lowercase(g_uri_get_scheme(uri));
  return (scheme == "http" || scheme == "https") && g_uri_get_host(uri) != nullptr &&
         *g_uri_get_host(uri) != '\0';
}

bool isHttps(GUri* uri) {
  return lowercase(g_uri_get_scheme(uri)) == "https";
}

// An address without a port gives -1 from GLib. The scheme's default takes its place, so that an
// https address with ":443" and one with no port count as the same origin.
int effectivePort(GUri* uri) {
  int port = g_uri_get_port(uri);
  if (port > 0) return port;
  return isHttps(uri) ? 443 : 80;
}

bool sameOrigin(GUri* a, GUri* b) {
  return lowercase(g_uri_get_scheme(a)) == lowercase(g_uri_get_scheme(b)) &&
         lowercase(g_uri_get_host(a)) == lowercase(g_uri_get_host(b)) &&
         effectivePort(a) == effectivePort(b);
}

std::string uriText(GUri* uri) {
  char* text = g_uri_to_string(uri);
  std::string result(text);
  g_free(text);
  return result;
}

// libsoup calls this for each header line. Repeated names are joined in order: "Vary: a" and then
// "Vary: b" end up as one entry, "a, b".
void copyHeader(const char* name, const char* value, gpointer data) {
  auto& headers = *static_cast<HttpHeaders*>(data);
  auto [entry, added] = headers.emplace(name, value);
  if (!added) entry->second += std::string(", ") + value;
}

bool isRedirect(guint status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The order matters, because advance() compares the values. `deadline` is only recorded as the
// reason of an expiry and is never entered as a phase.
enum class Phase { connecting, sending, receiving, deadline };

// The phase time-outs and the overall deadline of one send, across its redirect hops.
// A timer runs for the current phase and one for the deadline; when either fires, the
// phase is recorded and the send is cancelled.
class PhaseWatch {
 public:
  // The request's own receive limit and deadline win over the client's. `cancellable` is kept as a
  // plain pointer, so it must outlive the watch.
  PhaseWatch(const HttpClientConfig& config, const HttpRequest& request, GCancellable* cancellable)
      : connect_(config.connectTimeout),
        send_(config.sendTimeout),
        receive_(request.receiveTimeout.value_or(config.receiveTimeout)),
        cancellable_(cancellable) {
    deadline_ = startTimer(request.deadline.value_or(config.deadline),
                           guardedCallback<&PhaseWatch::onDeadline>);
  }
  ~PhaseWatch() {
    stopTimer();
    stopSource(deadline_);
  }
  PhaseWatch(const PhaseWatch&) = delete;
  PhaseWatch& operator=(const PhaseWatch&) = delete;

  std::optional<Phase> expired() const { return expired_; }

  // Follows `message` from its start; ends when `detach` is called.
  void attach(SoupMessage* message) {
    g_signal_connect(message, "network-event",
                     G_CALLBACK(guardedCallback<&PhaseWatch::onNetworkEvent>), this);
    g_signal_connect(message, "wrote-headers",
                     G_CALLBACK(guardedCallback<&PhaseWatch::onWroteHeaders>), this);
    g_signal_connect(message, "wrote-body", G_CALLBACK(guardedCallback<&PhaseWatch::onWroteBody>),
                     this);
    g_signal_connect(message, "got-informational",
                     G_CALLBACK(guardedCallback<&PhaseWatch::onGotData>), this);
    g_signal_connect(message, "got-headers", G_CALLBACK(guardedCallback<&PhaseWatch::onGotData>),
                     this);
    // enter() and not advance(): after a redirect the watch is still in the receiving phase, and
    // advance() would refuse to go back.
    enter(Phase::connecting);
  }
  void detach(SoupMessage* message) { g_signal_handlers_disconnect_by_data(message, this); }

  // Data arrived: the receive phase starts (again) from now.
  void received() { enter(Phase::receiving); }
  void finish() {
    stopTimer();
    stopSource(deadline_);
  }

 private:
  GSource* startTimer(std::chrono::milliseconds limit, GSourceFunc callback) {
    GSource* timer =
        g_timeout_source_new(static_cast<guint>(std::max<long long>(limit.count(), 0)));
    g_source_set_callback(timer, callback, this, nullptr);
    g_source_attach(timer, g_main_context_default());
    return timer;
  }
  // Destroying takes the source out of the main context and the unref drops the reference kept
  // since its creation; both are needed. The pointer becomes null, so a second call does nothing.
  static void stopSource(GSource*& source) {
    if (!source) return;
    g_source_destroy(source);
    g_source_unref(std::exchange(source, nullptr));
  }
  // Each entry starts the phase's limit anew, even for the phase already running. The receive
  // limit thus measures silence, not the whole download: with 30 s, chunks that come 20 s apart
  // never reach it.
  void enter(Phase phase) {
    phase_ = phase;
    stopTimer();
    auto limit = phase == Phase::connecting ? connect_ : phase == Phase::sending ? send_ : receive_;
    timer_ = startTimer(limit, guardedCallback<&PhaseWatch::onExpired>);
  }
  // Goes forward only. On a new connection the completed connect enters the sending phase, and the
  // "wrote-headers" that follows finds the same phase and leaves its timer running. A "wrote-body"
  // that comes after the answer has begun changes nothing either.
  void advance(Phase phase) {
    if (phase > phase_) enter(phase);
  }
  void stopTimer() { stopSource(timer_); }

  static void onNetworkEvent(SoupMessage*, GSocketClientEvent event, GIOStream*, gpointer data) {
    // Earlier events, such as the name lookup, do not end the connecting phase, so the connect
    // limit covers them too.
    if (event == G_SOCKET_CLIENT_COMPLETE) static_cast<PhaseWatch*>(data)->advance(Phase::sending);
  }
  // A connection kept from an earlier request gives no network events.
  static void onWroteHeaders(SoupMessage*, gpointer data) {
    static_cast<PhaseWatch*>(data)->advance(Phase::sending);
  }
  static void onWroteBody(SoupMessage*, gpointer data) {
    static_cast<PhaseWatch*>(data)->advance(Phase::receiving);
  }
  static void onGotData(SoupMessage*, gpointer data) { static_cast<PhaseWatch*>(data)->received(); }

  static gboolean onExpired(gpointer data) {
    auto* watch = static_cast<PhaseWatch*>(data);
    expire(watch, watch->timer_, watch->phase_);
    return G_SOURCE_REMOVE;
  }
  static gboolean onDeadline(gpointer data) {
    auto* watch = static_cast<PhaseWatch*>(data);
    expire(watch, watch->deadline_, Phase::deadline);
    return G_SOURCE_REMOVE;
  }
  static void expire(PhaseWatch* watch, GSource*& timer, Phase phase) {
    // The watch gives up its pointer first. Its destructor may run during the cancel below, and
    // must not destroy and release the source that is being dispatched; `self` is released here at
    // the end.
    GSource* self = std::exchange(timer, nullptr);
    // Set before the cancel, because the resumed request may read it in failureFromError() while
    // g_cancellable_cancel() is still running.
    watch->expired_ = phase;
    // Cancelling may resume the request, which ends `watch`: nothing of it after this.
    ObjectPtr<GCancellable> cancellable(G_CANCELLABLE(g_object_ref(watch->cancellable_)));
    g_cancellable_cancel(cancellable.get());
    g_source_unref(self);
  }

  std::chrono::milliseconds connect_;
  std::chrono::milliseconds send_;
  std::chrono::milliseconds receive_;
  GCancellable* cancellable_;
  Phase phase_ = Phase::connecting;
  std::optional<Phase> expired_;
  GSource* timer_ = nullptr;
  GSource* deadline_ = nullptr;
};

// Cancels the send when its owner's lifetime ends; withdraws itself when the send ends.
class CancelWithLifetime {
 public:
  CancelWithLifetime(const std::optional<LifetimeToken>& lifetime, GCancellable* cancellable)
      : lifetime_(lifetime) {
    if (!lifetime_) return;
    // The callback holds a reference of its own, so it does not depend on the send's.
    std::shared_ptr<GCancellable> held(G_CANCELLABLE(g_object_ref(cancellable)),
                                       [](GCancellable* c) { g_object_unref(c); });
    id_ = lifetime_->onEnd([held] { g_cancellable_cancel(held.get()); });
  }
  // Without this, an owner that lives long would gather one callback, and one cancellable, for
  // each send it ever made.
  ~CancelWithLifetime() {
    if (lifetime_ && id_ != 0) lifetime_->removeOnEnd(id_);
  }
  CancelWithLifetime(const CancelWithLifetime&) = delete;
  CancelWithLifetime& operator=(const CancelWithLifetime&) = delete;

 private:
  std::optional<LifetimeToken> lifetime_;
  std::uint64_t id_ = 0;
};

// Keeps the send's cancellable in the client's list while the send runs.
class RunningEntry {
 public:
  RunningEntry(std::shared_ptr<ClientCore> core, GCancellable* cancellable)
      : core_(std::move(core)), cancellable_(cancellable) {
    core_->running.insert(cancellable_);
  }
  ~RunningEntry() { core_->running.erase(cancellable_); }
  RunningEntry(const RunningEntry&) = delete;
  RunningEntry& operator=(const RunningEntry&) = delete;

 private:
  std::shared_ptr<ClientCore> core_;
  GCancellable* cancellable_;
};

HttpFailure cancelledFailure() {
  return HttpFailure(HttpFailureKind::cancelled, "Richiesta annullata.");
}

HttpFailure failureFromError(const GError* error, const PhaseWatch& watch) {
  // The watch is asked before the error: expire() stops a send by cancelling it, so a time-out
  // arrives here as G_IO_ERROR_CANCELLED and would pass for a cancelled request.
  if (auto phase = watch.expired()) {
    switch (*phase) {
      case Phase::connecting:
        return HttpFailure(HttpFailureKind::connectTimeout,
                           "Tempo scaduto durante la connessione al server.");
      case Phase::sending:
        return HttpFailure(HttpFailureKind::sendTimeout,
                           "Tempo scaduto durante l'invio della richiesta.");
      case Phase::deadline:
        return HttpFailure(HttpFailureKind::receiveTimeout,
                           "Tempo scaduto: il server non ha completato la risposta.");
      case Phase::receiving:
        break;
    }
    return HttpFailure(HttpFailureKind::receiveTimeout,
                       "Tempo scaduto in attesa della risposta del server.");
  }
  std::string text = error->message ? error->message : "";
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return cancelledFailure();
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
    return HttpFailure(HttpFailureKind::receiveTimeout, text);
  }
  if (error->domain == G_TLS_ERROR) return HttpFailure(HttpFailureKind::tls, text);
  // Must stay after the two tests above: cancelled and timed out are codes of G_IO_ERROR as well,
  // and would come out as connection failures.
  if (error->domain == G_IO_ERROR || error->domain == G_RESOLVER_ERROR) {
    return HttpFailure(HttpFailureKind::connection, text);
  }
  return HttpFailure(HttpFailureKind::other, text);
}

// A failure of the download's own, in the client's words.
HttpFailure clientFailure(const DownloadFailure& failure, const PhaseWatch& watch) {
  switch (failure.kind()) {
    case DownloadFailure::Kind::tooLarge:
      return HttpFailure(HttpFailureKind::other, "Risposta del server troppo grande.");
    case DownloadFailure::Kind::truncated:
      return HttpFailure(HttpFailureKind::connection,
                         "La risposta del server si è interrotta prima della fine.");
    case DownloadFailure::Kind::network:
      break;
  }
  return failureFromError(failure.error(), watch);
}

struct Exchange {
  guint status = 0;
  HttpHeaders headers;
  std::string body;
  std::string contentType;
  std::optional<std::string> location;
};

// One message on the wire: sends it and reads its whole answer. Only a successful
// answer's body is the caller's to take (into its sink, under its cap); any other is read
// as usual.
Task<Exchange> exchange(std::shared_ptr<ClientCore> core, const HttpRequest& request,
                        SoupMessage* message, GCancellable* cancellable, PhaseWatch& watch) {
  watch.attach(message);
  // Disconnects on each way out, raised failures included. The handlers hold a plain pointer to
  // the watch and must not be left on a message that libsoup may keep longer.
  struct Detach {
    PhaseWatch& watch;
    SoupMessage* message;
    ~Detach() { watch.detach(message); }
  } detach{watch, message};
  HttpDownload download(core->session, message, cancellable);
  Exchange result;
  HttpBodySink* sink = nullptr;
  // Written before the status is known, so it reads `sink` by reference; the choice is made after
  // send() and before the first chunk. It must outlive readBody(), whose chunks run on its
  // captures.
  HttpDownload::ChunkStep take = [&](std::string_view chunk) -> Task<void> {
    if (sink) {
      co_await sink->write(chunk);
    } else {
      result.body.append(chunk);
    }
    watch.received();
  };
  try {
    co_await download.send();
    watch.received();
    result.status = soup_message_get_status(message);
    SoupMessageHeaders* headers = soup_message_get_response_headers(message);
    soup_message_headers_foreach(headers, guardedCallback<&copyHeader>, &result.headers);
    if (const char* type = soup_message_headers_get_content_type(headers, nullptr)) {
      result.contentType = type;
    }
    if (const char* location = soup_message_headers_get_one(headers, "Location")) {
      result.location = location;
    }
    bool success = result.status >= 200 && result.status <= 299;
    // With a 404, a request that has a sink still gets null here: the error text gathers in
    // `result.body`, where transfer() can decode it, and the client's cap applies instead of the
    // request's.
    sink = success ? request.bodySink.get() : nullptr;
    std::size_t limit = success ? request.maxBodyBytes.value_or(core->config.maxBodyBytes)
                                : core->config.maxBodyBytes;
    if (sink) co_await sink->begin(static_cast<int>(result.status), result.headers);
    co_await download.readBody(limit, take);
  } catch (const DownloadFailure& failure) {
    throw clientFailure(failure, watch);
  }
  watch.finish();
  co_return result;
}

// Sends `request` (following redirects) and returns its answer, or raises HttpFailure.
Task<HttpResponse> transfer(std::shared_ptr<ClientCore> core, HttpRequest request) {
  GError* raw = nullptr;
  UriPtr uri(g_uri_parse(requestUrl(core->config.baseUrl, request).c_str(), kUriFlags, &raw));
  ErrorPtr parseError(raw);
  if (!uri || !isHttpScheme(uri.get())) {
    throw HttpFailure(HttpFailureKind::other, "Indirizzo della richiesta non valido.");
  }
  // The request step may have taken a while. If the client or the owner ended during it, there was
  // no cancellable yet for them to cancel, so the check is made here.
  if (core->closed || (request.lifetime && !request.lifetime->alive())) throw cancelledFailure();

  // One cancellable serves all the hops. It is declared before the three guards that keep its
  // plain pointer, so it is released after them.
  ObjectPtr<GCancellable> cancellable(g_cancellable_new());
  RunningEntry running(core, cancellable.get());
  CancelWithLifetime link(request.lifetime, cancellable.get());
  PhaseWatch watch(core->config, request, cancellable.get());

  std::string method = request.method;
  HttpHeaders headers = request.headers;
  BytesPtr body;
  if (request.body) {
    // Text that is not valid UTF-8 is sent with replacement characters. The default handler would
    // raise a JSON exception, which callers that expect HttpFailure do not catch.
    std::string text = request.body->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    body.reset(g_bytes_new(text.data(), text.size()));
  }

  for (int hops = 0;; ++hops) {
    ObjectPtr<SoupMessage> message(soup_message_new_from_uri(method.c_str(), uri.get()));
    // Otherwise libsoup would follow redirects by itself, past the checks of count, scheme and
    // origin below.
    soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
    SoupMessageHeaders* out = soup_message_get_request_headers(message.get());
    for (const auto& [name, value] : headers) {
      soup_message_headers_replace(out, name.c_str(), value.c_str());
    }
    if (body)
      soup_message_set_request_body_from_bytes(message.get(), "application/json", body.get());

    Exchange answer = co_await exchange(core, request, message.get(), cancellable.get(), watch);

    // A redirect status without a Location cannot be followed: it goes on to the end of the loop
    // and is raised as badStatus.
    if (isRedirect(answer.status) && answer.location) {
      // `hops` counts the redirects already followed: with a maximum of 5 the values 0 to 4 go on,
      // and the sixth redirect, met at 5, is refused.
      if (hops >= core->config.maxRedirects) {
        throw HttpFailure(HttpFailureKind::other, "Troppi reindirizzamenti.");
      }
      // A Location may be relative; it is resolved against the address of this hop, not against
      // the base address.
      UriPtr next(g_uri_parse_relative(uri.get(), answer.location->c_str(), kUriFlags, nullptr));
      if (!next || !isHttpScheme(next.get())) {
        throw HttpFailure(HttpFailureKind::other,
                          "Reindirizzamento verso un indirizzo non valido.");
      }
      if (isHttps(uri.get()) && !isHttps(next.get())) {
        throw HttpFailure(HttpFailureKind::other,
                          "Reindirizzamento da una connessione sicura a una non sicura rifiutato.");
      }
      // The token belongs to the origin it was given for; so do credentials and tokens in
      // a body, even when the hop would no longer send it.
      if (!sameOrigin(uri.get(), next.get())) {
        // Looks at `request.body`, not at `body`: after a POST turned into a GET by a 303, `body`
        // is empty, yet a later hop to another origin is still refused.
        if (request.body) {
          throw HttpFailure(HttpFailureKind::other,
                            "Reindirizzamento di una richiesta con dati verso un altro server "
                            "rifiutato.");
        }
        headers.erase("Authorization");
      }
      // A 303 turns any method but HEAD into GET; a 301 or 302 does so only for POST. A PUT
      // answered with 302 is therefore repeated as PUT with its body, and 307 and 308 keep both as
      // well.
      bool toGet = (answer.status == 303 && method != "HEAD") ||
                   ((answer.status == 301 || answer.status == 302) && method == "POST");
      if (toGet) {
        method = "GET";
        body.reset();
        headers.erase("Content-Type");
      }
      uri = std::move(next);
      continue;
    }

    HttpResponse response;
    response.statusCode = static_cast<int>(answer.status);
    response.headers = std::move(answer.headers);
    // The address of the last hop, not the one requested, so that isOwnOrigin() can tell where the
    // answer really came from.
    response.url = uriText(uri.get());
    bool success = answer.status >= 200 && answer.status <= 299;
    // A successful body that went to the sink is not here any more, so `data` stays unset. A
    // refused request is decoded even when it has a sink.
    if (!success || !request.bodySink) {
      DecodedBody decoded;
      // A body of 65535 bytes is decoded here, one of 65536 on the worker, with this coroutine
      // suspended until the result is back.
      if (answer.body.size() < kDecodeOnWorkerBytes) {
        decoded = decodeBody(std::move(answer.body), answer.contentType, request.maxListItems);
      } else {
        decoded = co_await runOn(core->decoder(), &decodeBody, std::move(answer.body),
                                 answer.contentType, request.maxListItems);
      }
      response.data = std::move(decoded.data);
      response.isJson = decoded.isJson;
      response.droppedItems = std::move(decoded.droppedItems);
    }
    if (success) co_return response;
    std::string description =
        "Il server ha risposto con lo stato " + std::to_string(answer.status) + ".";
    // The decoded answer travels with the failure: the error step can read its status, and
    // ApiException::fromHttpFailure its error envelope.
    throw HttpFailure(HttpFailureKind::badStatus, std::move(description), std::move(response));
  }
}

Task<HttpResponse> perform(std::shared_ptr<ClientCore> core, HttpRequest request) {
  // Stands outside the try, so a failure of this step goes straight to the caller and not to the
  // error step. The step may change the request; transfer() gets a copy, and the error step later
  // sees the same changed request.
  if (core->requestStep) co_await core->requestStep(request);
  std::optional<HttpFailure> failure;
  try {
    co_return co_await transfer(core, request);
  } catch (const HttpFailure& caught) {
    // Kept for later because co_await is not allowed inside a catch block. Exceptions of other
    // types pass by the error step.
    failure.emplace(caught);
  }
  if (core->closed || !core->errorStep) throw *failure;
  // An answer from the step replaces the failure, and an empty result lets the first failure
  // through. A failure raised by the step itself reaches the caller in its place.
  auto replacement = co_await core->errorStep(*failure, request);
  if (replacement) co_return std::move(*replacement);
  throw *failure;
}

}  // namespace

// The header can name only this nested type; the functions above work on its base, to which a
// shared_ptr<Core> converts.
struct HttpClient::Core : ClientCore {};

HttpClient::HttpClient(HttpClientConfig config) : core_(std::make_shared<Core>()) {
  core_->config = std::move(config);
  // The client's own reference, so the caller may drop its one; ~ClientCore gives it back.
  if (core_->config.tlsDatabase) g_object_ref(core_->config.tlsDatabase);
  // libsoup allows two connections per host; a screen asks for more at once, and an AI
  // call may keep one busy for a minute. Over HTTP/2 one connection carries them all.
  core_->session = soup_session_new_with_options("max-conns", 32, "max-conns-per-host", 8,
                                                 "user-agent", nullptr, nullptr);
  // The phase timers above are the only time-outs.
  soup_session_set_timeout(core_->session, 0);
  if (core_->config.tlsDatabase) {
    soup_session_set_tls_database(core_->session, core_->config.tlsDatabase);
  }
}

HttpClient::~HttpClient() {
  // Comes before the cancels, since a request may resume within them and would otherwise go on to
  // the error step.
  core_->closed = true;
  core_->requestStep = nullptr;
  core_->errorStep = nullptr;
  // Cancelling may end a request at once, and its RunningEntry then erases itself from the set.
  // The loop therefore runs over a copy, whose references keep each cancellable alive until it has
  // been cancelled.
  std::vector<ObjectPtr<GCancellable>> running;
  for (GCancellable* cancellable : core_->running) {
    running.emplace_back(G_CANCELLABLE(g_object_ref(cancellable)));
  }
  for (auto& cancellable : running) g_cancellable_cancel(cancellable.get());
  soup_session_abort(core_->session);
}

const HttpClientConfig& HttpClient::config() const {
  return core_->config;
}

// Compares scheme, host and port, never the path. An address that does not parse, or has no host,
// gives false.
bool HttpClient::isOwnOrigin(const std::string& url) const {
  UriPtr base(g_uri_parse(core_->config.baseUrl.c_str(), kUriFlags, nullptr));
  UriPtr other(g_uri_parse(url.c_str(), kUriFlags, nullptr));
  return base && other && isHttpScheme(base.get()) && isHttpScheme(other.get()) &&
         sameOrigin(base.get(), other.get());
}

// Steps are looked up when a request reaches them, so a new one also applies to requests already
// under way.
void HttpClient::setRequestStep(RequestStep step) {
  core_->requestStep = std::move(step);
}

void HttpClient::setErrorStep(ErrorStep step) {
  core_->errorStep = std::move(step);
}

// Passes a share of the core and not `this`, so a running request can outlast the client.
Task<HttpResponse> HttpClient::send(HttpRequest request) {
  return perform(core_, std::move(request));
}

// Give the query unescaped: requestUrl() escapes it, and a value escaped beforehand would be
// escaped twice.
Task<HttpResponse> HttpClient::get(std::string path, HttpQuery query) {
  HttpRequest request = makeRequest("GET", std::move(path));
  request.query = std::move(query);
  return send(std::move(request));
}

// The body goes out as application/json and, as with put() and patch(), makes a redirect to
// another origin fail.
Task<HttpResponse> HttpClient::post(std::string path, nlohmann::json body) {
  return send(makeRequest("POST", std::move(path), std::move(body)));
}

Task<HttpResponse> HttpClient::put(std::string path, nlohmann::json body) {
  return send(makeRequest("PUT", std::move(path), std::move(body)));
}

Task<HttpResponse> HttpClient::patch(std::string path, nlohmann::json body) {
  return send(makeRequest("PATCH", std::move(path), std::move(body)));
}

Task<HttpResponse> HttpClient::del(std::string path) {
  return send(makeRequest("DELETE", std::move(path)));
}

}  // namespace orvane
