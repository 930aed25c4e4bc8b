#include "feeds/feed_document.h"

#include <glib.h>
#include <libxml/xmlreader.h>

#include <utility>

#include "feeds/feed_bounds.h"
#include "feeds/feed_dates.h"
#include "feeds/feed_xml_parse.h"
#include "feeds/html_summary.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

constexpr glong kUntitledCharacters = 100;

// libxml2 hands out strings it allocated; these take them over. They are mended to valid
// UTF-8: libxml2 lets malformed sequences through in CDATA sections.
std::string taken(xmlChar* text) {
  if (text == nullptr) return {};
  std::string value = validUtf8(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return value;
}

std::string localName(xmlTextReader* reader) {
  const xmlChar* name = xmlTextReaderConstLocalName(reader);
  return name ? reinterpret_cast<const char*>(name) : "";
}

std::optional<std::string> attribute(xmlTextReader* reader, const char* name) {
  xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  return taken(value);
}

std::optional<std::string> nonEmpty(std::string text) {
  text = trimWhiteSpace(text);
  if (text.empty()) return std::nullopt;
  return text;
}

std::string resolved(const std::string& base, const std::string& reference) {
  g_autofree gchar* absolute =
      g_uri_resolve_relative(base.c_str(), reference.c_str(), G_URI_FLAGS_NONE, nullptr);
  return absolute ? absolute : reference;
}

// The first `count` characters of valid UTF-8 text.
std::string firstCharacters(const std::string& text, glong count) {
  if (g_utf8_strlen(text.c_str(), -1) <= count) return text;
  g_autofree gchar* start = g_utf8_substring(text.c_str(), 0, count);
  return start;
}

bool isImageType(const std::optional<std::string>& type) {
  return type && type->starts_with("image/");
}

// The item as read so far, with the texts whose meaning depends on what else came.
struct ItemDraft {
  FeedItem item;
  std::optional<std::string> guid;
  std::optional<std::string> description;  // HTML or text
  std::optional<std::string> updated;
};

class DocumentReader {
 public:
  DocumentReader(xmlTextReader* reader, std::string documentUrl)
      : reader_(reader), url_(std::move(documentUrl)) {}

  std::optional<FeedDocument> read() {
    int status = xmlTextReaderRead(reader_);
    bool rootSeen = false;
    while (status == 1) {
      int type = xmlTextReaderNodeType(reader_);
      if (type == XML_READER_TYPE_ELEMENT) {
        std::string name = localName(reader_);
        if (!rootSeen) {
          rootSeen = true;
          if (name != "rss" && name != "RDF" && name != "feed") return std::nullopt;
        }
        bool empty = xmlTextReaderIsEmptyElement(reader_) == 1;
        if (element(name)) {
          status = xmlTextReaderNext(reader_);
          continue;
        }
        if (empty) {
          closed(name);
        } else {
          path_.push_back(name);
        }
      } else if (type == XML_READER_TYPE_END_ELEMENT && !path_.empty()) {
        std::string name = path_.back();
        path_.pop_back();
        closed(name);
      }
      status = xmlTextReaderRead(reader_);
    }
    if (status < 0 || !rootSeen) return std::nullopt;
    boundFeedDocument(document_);
    return std::move(document_);
  }

 private:
  std::string parent() const { return path_.empty() ? "" : path_.back(); }
  std::string text() { return taken(xmlTextReaderReadString(reader_)); }
  // Atom text constructs: escaped HTML for type "html", markup for "xhtml".
  std::string markup() {
    auto type = attribute(reader_, "type");
    if (type && *type == "xhtml") return taken(xmlTextReaderReadInnerXml(reader_));
    return text();
  }

  // Handles an element's start; true when its whole content was taken.
  bool element(const std::string& name) {
    if (name == "item" || name == "entry") {
      draft_ = ItemDraft{};
      return false;
    }
    return draft_ ? itemElement(name) : feedElement(name);
  }

  bool feedElement(const std::string& name) {
    std::string up = parent();
    bool top = up == "channel" || up == "feed";
    if (top && name == "title") {
      document_.title = trimWhiteSpace(text());
    } else if (top && name == "link") {
      if (auto href = attribute(reader_, "href")) {
        auto rel = attribute(reader_, "rel");
        if (!rel || *rel == "alternate") document_.siteUrl = resolved(url_, *href);
      } else if (auto link = nonEmpty(text())) {
        document_.siteUrl = resolved(url_, *link);
      }
    } else if ((top && (name == "icon" || name == "logo")) || (up == "image" && name == "url")) {
      if (auto icon = nonEmpty(text()); icon && !document_.iconUrl) {
        document_.iconUrl = resolved(url_, *icon);
      }
    } else {
      return false;
    }
    return true;
  }

  bool itemElement(const std::string& name) {
    FeedItem& item = draft_->item;
    std::string up = parent();
    if (name == "title" && (up == "item" || up == "entry")) {
      item.title = trimWhiteSpace(summarizeHtml(text()).text);
    } else if (name == "link" && (up == "item" || up == "entry")) {
      if (auto href = attribute(reader_, "href")) {
        auto rel = attribute(reader_, "rel");
        if ((!rel || *rel == "alternate") && item.link.empty()) item.link = resolved(url_, *href);
        if (rel && *rel == "enclosure" && isImageType(attribute(reader_, "type"))) {
          item.imageUrl = resolved(url_, *href);
        }
      } else if (auto link = nonEmpty(text())) {
        item.link = resolved(url_, *link);
      }
    } else if (name == "guid" || name == "id") {
      draft_->guid = nonEmpty(text());
    } else if (name == "pubDate" || name == "published" || name == "date" || name == "issued") {
      if (auto time = readFeedDate(trimWhiteSpace(text())); time && !item.publishedAt) {
        item.publishedAt = time;
      }
    } else if (name == "updated" || name == "modified") {
      draft_->updated = nonEmpty(text());
    } else if (name == "description" || name == "summary") {
      draft_->description = nonEmpty(markup());
    } else if (auto address = attribute(reader_, "url");
               address && (name == "enclosure" || name == "thumbnail" || name == "content")) {
      bool image = name == "thumbnail" || isImageType(attribute(reader_, "type")) ||
                   attribute(reader_, "medium") == "image";
      if (image && !item.imageUrl) item.imageUrl = resolved(url_, *address);
      return false;
    } else if (name == "encoded" || name == "content") {
      if (auto content = nonEmpty(markup())) item.content = content;
    } else if (name == "author" || name == "creator") {
      if (attribute(reader_, "href") || up == "source") return false;
      // Atom authors hold a name element; RSS authors are text.
      if (name == "author" && xmlTextReaderIsEmptyElement(reader_) == 0 && isAtomAuthor()) {
        return false;
      }
      if (auto author = nonEmpty(text()); author && !item.author) item.author = author;
    } else if (name == "name" && up == "author") {
      if (auto author = nonEmpty(text()); author && !item.author) item.author = author;
    } else {
      return false;
    }
    return true;
  }

  bool isAtomAuthor() {
    const xmlChar* space = xmlTextReaderConstNamespaceUri(reader_);
    return space != nullptr &&
           std::string_view(reinterpret_cast<const char*>(space)) == "http://www.w3.org/2005/Atom";
  }

  void closed(const std::string& name) {
    if ((name != "item" && name != "entry") || !draft_) return;
    FeedItem item = std::move(draft_->item);
    if (!item.publishedAt && draft_->updated) item.publishedAt = readFeedDate(*draft_->updated);
    if (auto description = draft_->description ? draft_->description : item.content) {
      HtmlSummary summary = summarizeHtml(*description);
      if (!summary.text.empty()) item.excerpt = summary.text;  // cut when bounded
      if (!item.imageUrl && summary.firstImage) {
        item.imageUrl = resolved(url_, *summary.firstImage);
      }
    }
    // Posts without a title (as on Mastodon) are named by their first words.
    if (item.title.empty() && item.excerpt) {
      item.title = firstCharacters(*item.excerpt, kUntitledCharacters);
    }
    // Without a description the content was summarised above already.
    if (!item.imageUrl && item.content && draft_->description) {
      if (auto image = summarizeHtml(*item.content).firstImage) {
        item.imageUrl = resolved(url_, *image);
      }
    }
    if (item.link.empty() && draft_->guid && draft_->guid->starts_with("http")) {
      item.link = *draft_->guid;  // an RSS guid is the item's permalink unless it says otherwise
    }
    item.key = draft_->guid.value_or(item.link.empty() ? item.title : item.link);
    draft_.reset();
    if (!item.key.empty() && !item.title.empty()) document_.items.push_back(std::move(item));
  }

  xmlTextReader* reader_;
  std::string url_;
  std::vector<std::string> path_;  // the open elements above the current node
  std::optional<ItemDraft> draft_;
  FeedDocument document_;
};

}  // namespace

std::optional<FeedDocument> readFeedDocument(std::string_view text, const std::string& documentUrl,
                                             std::string_view httpCharset) {
  return walkFeedXml(text, documentUrl, httpCharset, [&documentUrl](xmlTextReader* reader) {
    return DocumentReader(reader, documentUrl).read();
  });
}

}  // namespace orvane::service
