// An RSS 2.0, RSS 1.0 (RDF) or Atom document read into the parts the service keeps:
// the feed's name, site and icon, and its items. Read with libxml2 (see feed_xml_parse.h),
// which never touches the network, never loads a DTD and never expands entities.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::service {

struct FeedItem {
  std::string key;  // the item's guid or id, else its link, else a digest of its texts
  std::string title;
  std::string link;
  std::optional<std::int64_t> publishedAt;  // milliseconds since the epoch
  std::optional<std::string> excerpt;       // plain text
  std::optional<std::string> content;       // HTML, when the feed gives the whole text
  std::optional<std::string> imageUrl;
  std::optional<std::string> author;
};

struct FeedDocument {
  std::string title;
  std::optional<std::string> siteUrl;
  std::optional<std::string> iconUrl;
  std::vector<FeedItem> items;  // in the document's order
};

// None when the text is not XML, even mended, or its root is none of rss, RDF or feed; an
// item the text was cut in is left out. `httpCharset` is the HTTP answer's, for a document
// that names no encoding. Relative addresses, those in the items' HTML included, are
// resolved against the xml:base of their element and those around it, then against
// `documentUrl`.
std::optional<FeedDocument> readFeedDocument(std::string_view text, const std::string& documentUrl,
                                             std::string_view httpCharset = {});

}  // namespace orvane::service
