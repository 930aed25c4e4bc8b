#include "core/utils/external_links.h"

#include <glib.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "engine/platform.h"

namespace orvane {

// The name that begins this component's diagnostic lines.
constexpr std::string_view kExternalLinksComponent = "ExternalLinks";
namespace {

enum class Verdict { invalid, refused, allowed };

struct Checked {
  Verdict verdict = Verdict::invalid;
  std::string shown;  // the address as diagnostic lines show it
};

bool hasControlCharacter(const std::string& text) {
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch == 0x7F) return true;
  }
  return false;
}

// `url` as diagnostic lines show it: a password in its authority ("//user:password@host")
// is left out, whether or not the rest of the address is valid.
std::string withoutPassword(const std::string& url) {
  size_t start = url.find("://");
  if (start == std::string::npos) return url;
  start += 3;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  size_t at = url.rfind('@', end - 1);
  if (at == std::string::npos || at < start) return url;
  size_t colon = url.find(':', start);
  if (colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon) + url.substr(at);
}

// Parses `url` as an absolute URI, keeping its escapes as written (a malformed escape
// still fails), and decides whether the desktop may open it.
Checked check(const std::string& url) {
  Checked result{Verdict::invalid, withoutPassword(url)};
  if (url.empty() || hasControlCharacter(url)) return result;
  g_autoptr(GUri) uri = g_uri_parse(
      url.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_HAS_PASSWORD | G_URI_FLAGS_ENCODED), nullptr);
  if (uri == nullptr) return result;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  bool web = g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0;
  bool mail = g_ascii_strcasecmp(scheme, "mailto") == 0;
  result.verdict =
      (web && host != nullptr && *host != '\0') || mail ? Verdict::allowed : Verdict::refused;
  return result;
}

struct LaunchOutcome {
  bool launched = false;
  std::string error;
};

// The launcher's answer, shared with its callback: the callback may run during open()
// or later from the main loop, and after the awaiting frame is gone (then it is dropped).
struct PendingLaunch {
  std::coroutine_handle<> waiting;
  bool answered = false;
  LaunchOutcome outcome;
};

class LaunchAwaiter {
 public:
  LaunchAwaiter(std::shared_ptr<engine::UrlLauncher> launcher, std::string url)
      : launcher_(std::move(launcher)),
        url_(std::move(url)),
        pending_(std::make_shared<PendingLaunch>()) {}
  ~LaunchAwaiter() { pending_->waiting = {}; }
  LaunchAwaiter(const LaunchAwaiter&) = delete;
  LaunchAwaiter& operator=(const LaunchAwaiter&) = delete;

  bool await_ready() const noexcept { return false; }

  bool await_suspend(std::coroutine_handle<> awaiting) {
    launcher_->open(url_, [pending = pending_](bool launched, std::string error) {
      if (pending->answered) return;
      pending->answered = true;
      pending->outcome = {launched, std::move(error)};
      if (auto waiting = std::exchange(pending->waiting, {})) waiting.resume();
    });
    if (pending_->answered) return false;
    pending_->waiting = awaiting;
    return true;
  }

  LaunchOutcome await_resume() { return std::move(pending_->outcome); }

 private:
  std::shared_ptr<engine::UrlLauncher> launcher_;
  std::string url_;
  std::shared_ptr<PendingLaunch> pending_;
};

}  // namespace

Task<void> openExternalUrl(ServiceContainer& services, std::string url) {
  co_await openExternalUrlReporting(services, std::move(url));
}

Task<UrlOpening> openExternalUrlReporting(ServiceContainer& services, std::string url) {
  Checked checked = check(url);
  if (checked.verdict == Verdict::invalid) {
    debugPrint(kExternalLinksComponent, "URL non valido: " + checked.shown);
    co_return UrlOpening::invalid;
  }
  std::shared_ptr<engine::UrlLauncher> launcher = services.platform().urlLauncher;
  if (checked.verdict == Verdict::refused || !launcher) {
    debugPrint(kExternalLinksComponent, "impossibile aprire " + checked.shown);
    co_return UrlOpening::notOpened;
  }

  LaunchOutcome outcome;
  std::string trace;
  LaunchAwaiter launch(std::move(launcher), url);
  try {
    outcome = co_await launch;
  } catch (const std::exception& error) {
    outcome.error = error.what();
    trace = currentStackTrace();
  } catch (...) {
    outcome.error = "errore sconosciuto";
    trace = currentStackTrace();
  }
  if (outcome.launched) co_return UrlOpening::opened;
  if (!outcome.error.empty()) {
    if (trace.empty()) trace = currentStackTrace();
    debugPrint(kExternalLinksComponent,
               "apertura di " + checked.shown + " fallita: " + outcome.error, trace);
  } else {
    debugPrint(kExternalLinksComponent, "impossibile aprire " + checked.shown);
  }
  co_return UrlOpening::notOpened;
}

}  // namespace orvane
