#include "feeds/feed_xml_parse.h"

#include <memory>

#include "feeds/feed_text_decoding.h"
#include "feeds/feed_xml_mending.h"
#include "text/ascii_case.h"

namespace orvane::service {

namespace {

// No network, no DTD loaded (libxml2 loads none unless asked), no entity substituted.
constexpr int kOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

struct ReaderDeleter {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};
using Reader = std::unique_ptr<xmlTextReader, ReaderDeleter>;

// UTF-8 is what libxml2 reads without being told; ASCII is a subset of it, and servers that
// name it mostly send UTF-8.
bool readsAsUtf8(std::string_view charset) {
  std::string name = asciiLower(charset);
  return name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii";
}

struct Walked {
  std::optional<FeedDocument> document;
  bool xmlError = false;
};

Walked walkStream(std::string_view text, const std::string& url, const char* encoding,
                  const FeedXmlWalk& walk) {
  Reader reader(xmlReaderForMemory(text.data(), static_cast<int>(text.size()), url.c_str(),
                                   encoding, kOptions));
  if (!reader) return {};
  Walked walked{walk(reader.get())};
  walked.xmlError =
      !walked.document && xmlTextReaderReadState(reader.get()) == XML_TEXTREADER_MODE_ERROR;
  return walked;
}

// A mended document is a feed by the items it yields: broken markup that only names a
// feed's root, or bytes that happen to hold one, are none.
std::optional<FeedDocument> withItems(std::optional<FeedDocument> document) {
  if (document && document->items.empty()) return std::nullopt;
  return document;
}

}  // namespace

std::optional<FeedDocument> walkFeedXml(std::string_view bytes, const std::string& documentUrl,
                                        std::string_view httpCharset, const FeedXmlWalk& walk) {
  std::optional<std::string> named = documentEncoding(bytes);
  std::string fromHttp = named || readsAsUtf8(httpCharset) ? "" : std::string(httpCharset);
  Walked strict =
      walkStream(bytes, documentUrl, fromHttp.empty() ? nullptr : fromHttp.c_str(), walk);
  if (!strict.xmlError) return std::move(strict.document);

  std::string mended = mendedFeedXml(decodedFeedText(bytes, named.value_or(fromHttp)));
  return withItems(walkStream(mended, documentUrl, "UTF-8", walk).document);
}

}  // namespace orvane::service
