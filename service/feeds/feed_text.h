// The texts of a feed, each plain text or HTML as its element says, and how each form
// becomes a title or an excerpt (plain text) and an article's body (HTML).
#pragma once

#include <libxml/xmlreader.h>

#include <optional>
#include <string>

#include "feeds/feed_vocabulary.h"
#include "feeds/html_summary.h"

namespace orvane::service {

struct FeedText {
  enum class Form { Plain, Html };
  Form form = Form::Plain;
  std::string value;

  // The visible text with white space collapsed (plain text stays as written) and, in
  // HTML, the first image.
  HtmlSummary summary() const;
  std::string plainText() const { return summary().text; }
  // Plain text escaped, its line breaks kept.
  std::string html() const;
};

// The current element as an Atom text construct: "text" (the default), "html", "xhtml"
// or, in Atom 0.3 and in content, a MIME type, with Atom 0.3's modes "escaped" and
// "base64" decoded. None when the content is not text (an image, say).
std::optional<FeedText> readAtomText(xmlTextReader* reader, Vocabulary atom);

// An RSS title is plain text unless it carries what only escaped HTML would: an end tag,
// a line break or a character reference.
FeedText rssTitle(std::string text);

}  // namespace orvane::service
