// How a feed's bytes become XML for the element walk. The document is read strictly first,
// with libxml2's streaming reader, in the encoding it names or, when it names none, the one
// of the HTTP answer. When that finds it is not well-formed, it is decoded and mended into
// well-formed XML (see feed_xml_mending.h) and read again. Both readings keep the same
// guards: no network, no DTD loaded, no entity expanded, libxml2's limits on depth and sizes.
#pragma once

#include <libxml/xmlreader.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "feeds/feed_document.h"

namespace orvane::service {

// Reads one parsed form of the document; none when it holds no feed.
using FeedXmlWalk = std::function<std::optional<FeedDocument>(xmlTextReader*)>;

// What `walk` reads of the document, or, when that ran into an XML error, of the mended
// document (one that is no feed for another reason is not read again). A mended document
// without items is none.
std::optional<FeedDocument> walkFeedXml(std::string_view bytes, const std::string& documentUrl,
                                        std::string_view httpCharset, const FeedXmlWalk& walk);

}  // namespace orvane::service
