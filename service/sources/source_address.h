// What the service makes of an address a user types for a new source: the kind of
// source and the normalised address it stores. Nothing is fetched; the kind follows
// from the address alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

struct SourceAddress {
  std::string type;  // "rss", "reddit", "mastodon", "youtube", "hn" or "newsapi"
  std::string url;   // lower-case scheme and host, "/" for an empty path, no fragment
  std::string host;
};

// An http(s) address, a bare domain with an optional path (taken as https) or a Mastodon
// handle "@user@instance" (its profile address); none for anything else, and for
// anything holding white space.
std::optional<SourceAddress> readSourceAddress(std::string_view input);

}  // namespace orvane::service
