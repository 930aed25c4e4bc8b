// What the service makes of an address a user types for a new source: the kind of
// source, the normalised address it stores and the address of the feed it reads for
// it. The kind follows from the address alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

struct SourceAddress {
  std::string type;  // "rss", "reddit", "mastodon", "youtube", "hn" or "newsapi"
  std::string url;   // lower-case scheme and host, "/" for an empty path, no fragment
  std::string host;
  // Reddit and Mastodon serve a feed beside the page, YouTube one per channel id,
  // Hacker News through an RSS bridge; other addresses are the feed or a page that
  // names it. None for "newsapi", which is not read from a feed.
  std::optional<std::string> feedUrl;
  bool withoutScheme = false;  // typed as a bare domain, taken as https
};

// An http(s) address, a bare domain with an optional path (taken as https) or a Mastodon
// handle "@user@instance" (its profile address); none for anything else, and for
// anything holding white space.
std::optional<SourceAddress> readSourceAddress(std::string_view input);

}  // namespace orvane::service
