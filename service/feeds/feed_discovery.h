// Finds the feed of an address the way desktop readers do: the address itself (a bare
// domain as https, then http), the feed its page names, then the usual feed paths of
// the site. Every address tried goes through the one fetcher, with its limits and
// network rules; no new address is tried once the fetcher's overall time has passed.
#pragma once

#include <functional>
#include <string>

#include "feeds/feed_fetcher.h"
#include "feeds/feed_reader.h"

namespace orvane::service {

// `bare` when the user typed no scheme. The reading's discoveredUrl names the feed
// when it is not at `url` itself; its failure is the one of the address as typed.
void discoverFeed(FeedFetcher& fetcher, const std::string& url, bool bare,
                  std::function<void(FeedReading)> done);

}  // namespace orvane::service
