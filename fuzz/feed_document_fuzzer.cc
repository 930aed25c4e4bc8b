// The service's feed reading: an RSS, RDF or Atom document (or the web page that names
// one) as a fetch brings it, with the images on this machine dropped as the service drops
// them. Whatever the document, what is kept stays within the bounds the store relies on and
// is text the service can write as JSON, and the mended form of any document is well-formed
// XML.
#include <libxml/xmlreader.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "feeds/feed_bounds.h"
#include "feeds/feed_document.h"
#include "feeds/feed_text_decoding.h"
#include "feeds/feed_xml_mending.h"
#include "feeds/html_addresses.h"
#include "feeds/html_summary.h"
#include "text/field_limits.h"
#include "text/unicode_text.h"

namespace {

using orvane::service::FeedDocument;

void require(bool condition) {
  if (!condition) std::abort();
}

void requireText(const std::string& text, std::size_t maxLength) {
  require(orvane::isValidUtf8(text));
  require(orvane::utf16Length(text) <= maxLength);
}

void requireText(const std::optional<std::string>& text, std::size_t maxLength) {
  if (text) requireText(*text, maxLength);
}

void checkDocument(const FeedDocument& document) {
  const std::size_t unbounded = std::string::npos;
  requireText(document.title, orvane::kMaxSourceTitleLength);
  requireText(document.siteUrl, unbounded);
  requireText(document.iconUrl, unbounded);
  nlohmann::json items = nlohmann::json::array();
  for (const auto& item : document.items) {
    require(!item.key.empty() && !item.title.empty());
    requireText(item.key, unbounded);
    requireText(item.title, orvane::kMaxItemTitleLength);
    requireText(item.link, unbounded);
    requireText(item.author, orvane::kMaxItemAuthorLength);
    requireText(item.excerpt, orvane::kMaxExcerptLength);
    requireText(item.imageUrl, unbounded);
    if (item.content) {
      require(item.content->size() <= orvane::service::kMaxContentBytes);
      requireText(item.content, unbounded);
    }
    items.push_back(
        {{"key", item.key}, {"title", item.title}, {"content", item.content.value_or("")}});
  }
  items.dump();
}

// Mending gives XML that libxml2 reads to its end without an error.
void requireWellFormed(const std::string& mended) {
  xmlTextReader* reader =
      xmlReaderForMemory(mended.data(), static_cast<int>(mended.size()), "", "UTF-8",
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  int status = 1;
  while (status == 1) status = xmlTextReaderRead(reader);
  xmlFreeTextReader(reader);
  require(status == 0 || mended.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto document =
          orvane::service::readFeedDocument(text, "https://example.org/news/feed.xml")) {
    orvane::service::dropLocalImages(*document, {});
    checkDocument(*document);
  }
  std::string encoding = orvane::service::documentEncoding(text).value_or("");
  requireWellFormed(
      orvane::service::mendedFeedXml(orvane::service::decodedFeedText(text, encoding)));
  orvane::service::alternateFeedLink(text);
  orvane::service::withAbsoluteAddresses(text, "https://example.org/news/");
  auto summary = orvane::service::summarizeHtml(text);
  if (orvane::isValidUtf8(text)) require(orvane::isValidUtf8(summary.text));
  return 0;
}
