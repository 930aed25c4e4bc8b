// The pieces of libxml2's streaming reader that the feed reader takes: texts it hands out
// (mended to valid UTF-8, which libxml2 does not promise in CDATA sections), attributes,
// element names and the markup of an element's content.
#pragma once

#include <libxml/xmlreader.h>

#include <optional>
#include <string>

#include "feeds/feed_vocabulary.h"

namespace orvane::service {

// Takes over a string libxml2 allocated.
std::string taken(xmlChar* text);

std::optional<std::string> attribute(xmlTextReader* reader, const char* name);

// The current element's name; a namespace-less name is read as `bare`.
ElementName elementName(xmlTextReader* reader, Vocabulary bare);

// The text of the current element and all it holds.
std::string elementText(xmlTextReader* reader);

// The current element's content written out as markup; with `unwrapDiv`, the content of
// the one <div> it holds when it holds one (the wrapper of Atom's XHTML texts).
std::string elementMarkup(xmlTextReader* reader, bool unwrapDiv);

// The text of the current element's first child element named `local`, in its namespace.
std::optional<std::string> childText(xmlTextReader* reader, const char* local);

}  // namespace orvane::service
