// Reads the feed at an address: the RSS or Atom document found there or, when the
// address is a web page, the one feed the page names in <link rel="alternate">.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "feeds/feed_document.h"
#include "feeds/feed_fetcher.h"

namespace orvane::service {

struct FeedReading {
  std::optional<std::string> failure;  // for the "url" field
  bool forbidden = false;              // refused by the network rules
  FeedDocument document;
  // The feed's own address when the page at the address named it.
  std::optional<std::string> discoveredUrl;
};

void readFeed(FeedFetcher& fetcher, const std::string& url, std::function<void(FeedReading)> done);

}  // namespace orvane::service
