// Downloads feed documents with libsoup on the main loop: http and https only, no
// proxy, no credentials or cookies, a time-out per connection step and one for the
// whole download, a cap on the body. Every connection (redirects included) is checked
// against the network rules at the moment it is made, with the address it really
// connects to, so a name that resolves differently later cannot slip through.
#pragma once

#include <libsoup/soup.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "feeds/network_rules.h"

namespace orvane::service {

struct FetchLimits {
  std::size_t maxBytes = 5 * 1024 * 1024;
  unsigned stepSeconds = 10;     // connecting, and each wait for data
  unsigned overallSeconds = 20;  // the whole download
};

struct FetchResult {
  // The reason in the user's words when nothing usable came (for the "url" field).
  std::optional<std::string> failure;
  // The address (or a redirect's) is on a network the rules refuse.
  bool forbidden = false;
  std::string body;
  std::string contentType;
  std::string charset;                         // the Content-Type's, "" when it names none
  std::string finalUrl;                        // after redirects
  std::optional<std::string> contentLocation;  // the answer's header, as given
};

class FeedFetcher {
 public:
  explicit FeedFetcher(FeedNetworkRules rules, FetchLimits limits = {});
  // Cancels the downloads in flight; their callbacks are not called.
  ~FeedFetcher();
  FeedFetcher(const FeedFetcher&) = delete;
  FeedFetcher& operator=(const FeedFetcher&) = delete;

  void fetch(const std::string& url, std::function<void(FetchResult)> done);

  const FeedNetworkRules& rules() const { return rules_; }

 private:
  struct Download;
  static void onNetworkEvent(SoupMessage* message, GSocketClientEvent event, GIOStream* connection,
                             gpointer download);
  static void onSent(GObject* session, GAsyncResult* result, gpointer download);
  static void onRead(GObject* stream, GAsyncResult* result, gpointer download);
  static gboolean onDeadline(gpointer download);
  static void readMore(Download* download);
  static void finish(Download* download, std::optional<std::string> failure);

  FeedNetworkRules rules_;
  FetchLimits limits_;
  SoupSession* session_;
  std::set<Download*> inFlight_;
};

}  // namespace orvane::service
