/*
 * Walks a feed's XML node by node and gathers one document from RSS, RDF or Atom. read() keeps
 * path_ and bases_ in step with the open elements. An item's start opens a draft; while it is
 * open, elements go to itemElement(), otherwise to feedElement(). Values for an item's field are
 * offered to the draft with a rank, and closed() turns the draft into an item when its element
 * ends. A document with a foreign root or a parse error gives none, even if items were already
 * gathered.
 */
#include "feeds/feed_document.h"

#include <glib.h>
#include <libxml/xmlreader.h>

#include <utility>

#include "feeds/feed_authors.h"
#include "feeds/feed_base.h"
#include "feeds/feed_bounds.h"
#include "feeds/feed_dates.h"
#include "feeds/feed_item_draft.h"
#include "feeds/feed_text.h"
#include "feeds/feed_xml_nodes.h"
#include "feeds/feed_xml_parse.h"
#include "feeds/html_addresses.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

// The ranks of the elements that give one field, best first.
enum DateRank { kPublished, kUpdated, kIssued, kModified };
enum ElementRank { kFeedElement, kExtensionElement };  // the feed format's own, an extension's

std::optional<std::string> nonEmpty(std::string text) {
  text = trimWhiteSpace(text);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> xmlBase(xmlTextReader* reader) {
  xmlChar* value = xmlTextReaderGetAttributeNs(reader, reinterpret_cast<const xmlChar*>("base"),
                                               XML_XML_NAMESPACE);
  if (value == nullptr) return std::nullopt;
  return taken(value);
}

bool isImageType(const std::optional<std::string>& type) {
  return type && type->starts_with("image/");
}

bool isItem(const ElementName& name) {
  return name.isRss("item") || name.isAtom("entry");
}

class DocumentReader {
 public:
  DocumentReader(xmlTextReader* reader, std::string documentUrl)
      : reader_(reader), bases_(std::move(documentUrl)) {}

  std::optional<FeedDocument> read() {
    int status = xmlTextReaderRead(reader_);
    bool rootSeen = false;
    while (status == 1) {
      int type = xmlTextReaderNodeType(reader_);
      if (type == XML_READER_TYPE_ELEMENT) {
        ElementName name = elementName(reader_, bare_);
        if (!rootSeen) {
          rootSeen = true;
          if (!root(name)) return std::nullopt;
          // root() may have changed bare_, so the name is read again. Otherwise a "feed" without a
          // namespace would stay an RSS name on path_, and its children would not be recognised as
          // the feed's own.
          name = elementName(reader_, bare_);
        }
        bool empty = xmlTextReaderIsEmptyElement(reader_) == 1;
        bases_.enter(xmlBase(reader_));
        // xmlTextReaderNext moves past the whole subtree and its end tag, so no end will be seen
        // for a taken element. Its base must therefore be left here, and it never goes on path_.
        if (element(name)) {
          bases_.leave();
          status = xmlTextReaderNext(reader_);
          continue;
        }
        // libxml2 reports no end node for an element written as "<item/>", so its end is handled
        // at once.
        if (empty) {
          closed(name);
          bases_.leave();
        } else {
          path_.push_back(std::move(name));
        }
      } else if (type == XML_READER_TYPE_END_ELEMENT && !path_.empty()) {
        ElementName name = std::move(path_.back());
        path_.pop_back();
        // closed() comes before leave() because it may still resolve an image address against the
        // item's own base.
        closed(name);
        bases_.leave();
      }
      status = xmlTextReaderRead(reader_);
    }
    if (status < 0 || !rootSeen) return std::nullopt;
    // Bounding waits until the walk is over, so it covers every field whatever element it came
    // from.
    boundFeedDocument(document_);
    return std::move(document_);
  }

 private:
  // Whether the root is that of a feed. An Atom root without a namespace makes the
  // document's bare names Atom's.
  bool root(const ElementName& name) {
    // A "feed" root that carries no namespace is first read as RSS, the default for bare names;
    // switching bare_ makes its "entry" and "title" Atom's from here on.
    if (name.local == "feed" && (name.vocabulary == Vocabulary::Rss || name.isAtom("feed"))) {
      if (name.vocabulary == Vocabulary::Rss) bare_ = Vocabulary::Atom;
      return true;
    }
    return name.isRss("rss") || name.is(Vocabulary::Rdf, "RDF");
  }

  ElementName parent() const { return path_.empty() ? ElementName{} : path_.back(); }
  std::optional<std::string> href() { return attribute(reader_, "href"); }
  // A reference that cannot be resolved is passed on as written; if it is no web address,
  // boundFeedDocument() removes it from the link and image fields.
  std::string resolved(const std::string& reference) const {
    return resolveAddress(bases_.current(), reference).value_or(reference);
  }
  // An item's HTML with its relative addresses made absolute here, where the element's
  // xml:base is known.
  std::optional<std::string> itemHtml(std::string html) const {
    return nonEmpty(withAbsoluteAddresses(html, bases_.current()));
  }
  std::optional<FeedText> atomText(const ElementName& name) {
    return readAtomText(reader_, name.vocabulary);
  }

  // Handles an element's start; true when its whole content was taken.
  bool element(const ElementName& name) {
    // Returning false lets the walk go down into the item, where the open draft sends its children
    // to itemElement().
    if (isItem(name)) {
      draft_ = ItemDraft{};
      return false;
    }
    // An entry's source describes the feed the entry came from, not the entry.
    if (draft_ && name.isAtom("source")) return true;
    return draft_ ? itemElement(name) : feedElement(name);
  }

  // Fills the feed's own fields, where the first usable value wins. A recognised element counts as
  // taken even when its field was already filled, so its content is skipped either way.
  bool feedElement(const ElementName& name) {
    ElementName up = parent();
    bool top = up.isRss("channel") || up.isAtom("feed");
    if (top && name.isRss("title")) {
      if (document_.title.empty()) document_.title = rssTitle(elementText(reader_)).plainText();
    } else if (top && name.isAtom("title")) {
      if (auto title = atomText(name); title && document_.title.empty()) {
        document_.title = title->plainText();
      }
    } else if (top && name.isAtom("link")) {
      // An RSS channel may hold an Atom link with rel "self" that names the feed itself, so only
      // "alternate" or a missing rel gives the site.
      auto rel = attribute(reader_, "rel");
      if (auto address = href(); address && (!rel || *rel == "alternate") && !document_.siteUrl) {
        document_.siteUrl = resolved(*address);
      }
    } else if (top && name.isRss("link")) {
      if (auto link = nonEmpty(elementText(reader_)); link && !document_.siteUrl) {
        document_.siteUrl = resolved(*link);
      }
    } else if ((top && (name.isAtom("icon") || name.isAtom("logo"))) ||
               (up.isRss("image") && name.isRss("url"))) {
      if (auto icon = nonEmpty(elementText(reader_)); icon && !document_.iconUrl) {
        document_.iconUrl = resolved(*icon);
      }
    } else {
      return false;
    }
    return true;
  }

  bool itemElement(const ElementName& name) {
    ItemDraft& draft = *draft_;
    // Titles and RSS links count only directly under the item, so the title of a nested element is
    // not mistaken for the item's. The other elements are accepted at any depth, such as a media
    // thumbnail inside a media group.
    bool top = isItem(parent());
    if (top && name.isRss("title")) {
      draft.title.offer(kFeedElement, nonEmpty(rssTitle(elementText(reader_)).plainText()));
    } else if (top && name.isAtom("title")) {
      if (auto title = atomText(name))
        draft.title.offer(kFeedElement, nonEmpty(title->plainText()));
    } else if (top && name.isRss("link")) {
      if (auto link = nonEmpty(elementText(reader_)))
        draft.link.offer(kFeedElement, resolved(*link));
    } else if (name.isAtom("link")) {
      atomLink(draft);
    } else if (name.isRss("guid") || name.isAtom("id")) {
      // A guid without the attribute counts as a permalink, because an absent value differs from
      // "false"; only isPermaLink="false" turns it off.
      bool permalink = name.isAtom("id") || attribute(reader_, "isPermaLink") != "false";
      if (auto id = nonEmpty(elementText(reader_)))
        draft.guid.offer(kFeedElement, ItemGuid{*id, permalink});
    } else if (auto rank = dateRank(name)) {
      draft.publishedAt.offer(*rank, readFeedDate(trimWhiteSpace(elementText(reader_))));
    } else if (name.isRss("description")) {
      draft.summary.offer(kFeedElement,
                          nonEmptyText(FeedText{FeedText::Form::Html, elementText(reader_)}));
    } else if (name.isAtom("summary")) {
      draft.summary.offer(kFeedElement, nonEmptyText(atomText(name)));
    } else if (name.is(Vocabulary::Itunes, "summary")) {
      // Ranked below the item's own description or summary, which is the better source when both
      // are present.
      draft.summary.offer(kExtensionElement,
                          nonEmptyText(FeedText{FeedText::Form::Plain, elementText(reader_)}));
    } else if (name.is(Vocabulary::Media, "description")) {
      auto form =
          attribute(reader_, "type") == "html" ? FeedText::Form::Html : FeedText::Form::Plain;
      draft.summary.offer(kExtensionElement, nonEmptyText(FeedText{form, elementText(reader_)}));
    } else if (name.is(Vocabulary::Content, "encoded")) {
      draft.content.offer(kFeedElement, itemHtml(elementText(reader_)));
    } else if (name.isAtom("content")) {
      // Content kept elsewhere ("src") is not the item's text.
      if (auto content = attribute(reader_, "src") ? std::nullopt : atomText(name)) {
        draft.content.offer(kFeedElement, itemHtml(content->html()));
      }
    } else if (name.isRss("enclosure") || name.is(Vocabulary::Media, "thumbnail") ||
               name.is(Vocabulary::Media, "content")) {
      mediaImage(name, draft);
      return false;  // media content may hold a thumbnail
    } else if (name.isRss("author") || name.is(Vocabulary::DublinCore, "creator")) {
      draft.author.offer(kFeedElement, authorName(elementText(reader_)));
    } else if (name.isAtom("author")) {
      if (auto person = childText(reader_, "name")) {
        draft.author.offer(kFeedElement, authorName(*person));
      }
    } else if (name.is(Vocabulary::Itunes, "author")) {
      draft.author.offer(kExtensionElement, authorName(elementText(reader_)));
    } else {
      // An element not known here is still walked into, so known ones inside a wrapper are found.
      return false;
    }
    return true;
  }

  // Ranks a date element, lower being better: an item with both pubDate and a Dublin Core date
  // offers ranks 0 and 2. Atom 1.0 and 0.3 names are told apart here, as each has its own date
  // elements.
  static std::optional<int> dateRank(const ElementName& name) {
    if (name.isRss("pubDate") || name.is(Vocabulary::Atom, "published")) return kPublished;
    if (name.is(Vocabulary::Atom, "updated")) return kUpdated;
    if (name.is(Vocabulary::Atom03, "issued") || name.is(Vocabulary::Atom03, "created") ||
        name.is(Vocabulary::DublinCore, "date")) {
      return kIssued;
    }
    if (name.is(Vocabulary::Atom03, "modified")) return kModified;
    return std::nullopt;
  }

  // Text of nothing but white space becomes none, so it is not offered as a summary; other text is
  // returned untrimmed.
  static std::optional<FeedText> nonEmptyText(std::optional<FeedText> text) {
    if (text && trimWhiteSpace(text->value).empty()) return std::nullopt;
    return text;
  }

  // An Atom link without an address names nothing; one without a relation is the item's.
  void atomLink(ItemDraft& draft) {
    auto address = href();
    if (!address) return;
    std::string rel = attribute(reader_, "rel").value_or("alternate");
    if (rel == "alternate") {
      draft.link.offer(kFeedElement, resolved(*address));
    } else if (rel == "enclosure" && isImageType(attribute(reader_, "type"))) {
      draft.imageUrl.offer(kFeedElement, resolved(*address));
    }
  }

  void mediaImage(const ElementName& name, ItemDraft& draft) {
    auto address = attribute(reader_, "url");
    if (!address) return;
    // A thumbnail is an image by its name alone. An enclosure or media content must say so, by a
    // type such as "image/png" or the medium "image"; one of type "audio/mpeg" is passed over.
    bool image = name.local == "thumbnail" || isImageType(attribute(reader_, "type")) ||
                 attribute(reader_, "medium") == "image";
    if (image) draft.imageUrl.offer(kFeedElement, resolved(*address));
  }

  void closed(const ElementName& name) {
    if (!isItem(name) || !draft_) return;
    std::optional<FinishedItem> finished = finishedItem(*draft_);
    draft_.reset();
    // An item that finishedItem() gives nothing for is left out of the document.
    if (!finished) return;
    FeedItem& item = finished->item;
    // The image found in the item's HTML is only a fallback for when no element named one.
    if (!item.imageUrl && finished->htmlImage) item.imageUrl = resolved(*finished->htmlImage);
    document_.items.push_back(std::move(item));
  }

  xmlTextReader* reader_;
  // Between nodes it holds one base more than path_ has elements, the extra one being the
  // document's; a change to one stack needs the matching change to the other.
  XmlBases bases_;                     // of the element being read
  Vocabulary bare_ = Vocabulary::Rss;  // the vocabulary of names without a namespace
  std::vector<ElementName> path_;      // the open elements above the current node
  // Set from an item's start to its end; whether it is set decides which handler gets an element.
  std::optional<ItemDraft> draft_;
  FeedDocument document_;
};

}  // namespace

std::optional<FeedDocument> readFeedDocument(std::string_view text, const std::string& documentUrl,
                                             std::string_view httpCharset) {
  // The reader object is made inside the callback, so a walk starts with no path, draft or items
  // left from another.
  return walkFeedXml(text, documentUrl, httpCharset, [&documentUrl](xmlTextReader* reader) {
    return DocumentReader(reader, documentUrl).read();
  });
}

}  // namespace orvane::service
