/*
 * Tries one address at a time: tryNext() starts a read, and its callback onReading() either ends
 * the search through done or calls tryNext() again. The steps share one Discovery, which the
 * pending callback keeps alive. It holds the fetcher by reference, so the fetcher must outlive the
 * search.
 */
#include "feeds/feed_discovery.h"

#include <glib.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "feeds/feed_base.h"

namespace orvane::service {

namespace {

constexpr std::array<std::string_view, 6> kUsualFeedPaths = {"/feed",     "/rss",       "/atom.xml",
                                                             "/feed.xml", "/index.xml", "/rss.xml"};

struct Discovery {
  FeedFetcher& fetcher;
  std::string typed;
  std::vector<std::string> entries;  // the typed address, and its http form when bare
  std::vector<std::string> candidates;
  std::size_t next = 0;
  gint64 deadline = 0;
  FeedReading firstFailure;
  std::function<void(FeedReading)> done;
};

std::string withScheme(const std::string& url, const char* scheme) {
  return std::string(scheme) + url.substr(url.find("://"));
}

// The usual feed paths on the address's own scheme, host and port.
std::vector<std::string> usualFeeds(const std::string& url) {
  std::vector<std::string> feeds;
  for (std::string_view path : kUsualFeedPaths) {
    if (auto feed = resolveAddress(url, std::string(path)); feed && *feed != url) {
      feeds.push_back(*feed);
    }
  }
  return feeds;
}

void tryNext(const std::shared_ptr<Discovery>& discovery);

void onReading(const std::shared_ptr<Discovery>& discovery, const std::string& tried,
               FeedReading reading) {
  // tryNext() has already advanced next, so it counts the addresses tried. With an https and an
  // http entry it is 1 and 2 for those, then 3 for the first usual path, which is no entry.
  bool entry = discovery->next <= discovery->entries.size();
  if (!reading.failure) {
    // An address the reading itself reports is kept; otherwise success at the http form or a usual
    // path reports that address.
    if (!reading.discoveredUrl && tried != discovery->typed) reading.discoveredUrl = tried;
    return discovery->done(std::move(reading));
  }
  if (entry) {
    // A refused address is not worked around; the failure told is the typed address's.
    if (reading.forbidden) return discovery->done(std::move(reading));
    if (discovery->next == 1) discovery->firstFailure = reading;
    // The usual paths are built once the last entry has failed, and on that entry, so a bare
    // domain gets them over http.
    if (discovery->next == discovery->entries.size()) discovery->candidates = usualFeeds(tried);
  }
  tryNext(discovery);
}

void tryNext(const std::shared_ptr<Discovery>& discovery) {
  std::size_t index = discovery->next++;
  const std::size_t entries = discovery->entries.size();
  bool exhausted = index >= entries + discovery->candidates.size();
  // The first address is tried whatever the clock says; later ones start only before the deadline.
  if (exhausted || (index > 0 && g_get_monotonic_time() > discovery->deadline)) {
    return discovery->done(std::move(discovery->firstFailure));
  }
  std::string url =
      index < entries ? discovery->entries[index] : discovery->candidates[index - entries];
  readFeed(discovery->fetcher, url, [discovery, url](FeedReading reading) {
    onReading(discovery, url, std::move(reading));
  });
}

}  // namespace

void discoverFeed(FeedFetcher& fetcher, const std::string& url, bool bare,
                  std::function<void(FeedReading)> done) {
  auto discovery = std::make_shared<Discovery>(Discovery{fetcher, url, {url}, {}, 0, 0, {}, done});
  if (bare && url.starts_with("https://")) discovery->entries.push_back(withScheme(url, "http"));
  discovery->deadline =
      g_get_monotonic_time() + gint64{fetcher.limits().overallSeconds} * G_USEC_PER_SEC;
  tryNext(discovery);
}

}  // namespace orvane::service
