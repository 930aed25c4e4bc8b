/*
 * Reads names, attributes, text and markup from the element a libxml2 reader stands on. Simple
 * values come straight from the reader; elementMarkup and childText first have it expand the
 * element into a tree and then walk the children. Strings that libxml2 allocates go through taken,
 * which copies and frees them.
 */
#include "feeds/feed_xml_nodes.h"

#include <libxml/tree.h>

#include <cstring>
#include <memory>

#include "text/unicode_text.h"

namespace orvane::service {

namespace {

const char* chars(const xmlChar* text) {
  return reinterpret_cast<const char*>(text);
}

const xmlChar* namespaceOf(const xmlNode* node) {
  return node->ns != nullptr ? node->ns->href : nullptr;
}

bool sameNamespace(const xmlNode* a, const xmlNode* b) {
  const xmlChar* first = namespaceOf(a);
  const xmlChar* second = namespaceOf(b);
  // Two elements without a namespace match each other; one without never matches one with.
  if (first == nullptr || second == nullptr) return first == second;
  return xmlStrEqual(first, second) == 1;
}

bool isBlank(const xmlNode* node) {
  return node->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(node)) == 1;
}

// The one <div> among an element's children, blank text aside.
const xmlNode* onlyDiv(const xmlNode* node) {
  const xmlNode* div = nullptr;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (isBlank(child)) continue;
    // A second element, non-blank text or a comment beside the <div> means it is no mere wrapper,
    // so the result is null.
    if (div != nullptr || child->type != XML_ELEMENT_NODE ||
        std::strcmp(chars(child->name), "div") != 0) {
      return nullptr;
    }
    div = child;
  }
  return div;
}

struct BufferDeleter {
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

}  // namespace

std::string taken(xmlChar* text) {
  if (text == nullptr) return {};
  // The copy must be made before xmlFree releases the original.
  std::string value = validUtf8(chars(text));
  xmlFree(text);
  return value;
}

std::optional<std::string> attribute(xmlTextReader* reader, const char* name) {
  xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  return taken(value);
}

ElementName elementName(xmlTextReader* reader, Vocabulary bare) {
  const xmlChar* local = xmlTextReaderConstLocalName(reader);
  const xmlChar* space = xmlTextReaderConstNamespaceUri(reader);
  ElementName name;
  name.local = local != nullptr ? chars(local) : "";
  // The bare case is settled here, so the table's entry for an empty URI does not override the
  // caller's choice.
  name.vocabulary = space == nullptr || *space == '\0' ? bare : vocabularyOfNamespace(chars(space));
  return name;
}

std::string elementText(xmlTextReader* reader) {
  return taken(xmlTextReaderReadString(reader));
}

std::string elementMarkup(xmlTextReader* reader, bool unwrapDiv) {
  // Expanding reads the whole subtree without moving the reader on. The nodes belong to the reader
  // and last until its next read, so they are neither freed nor kept here.
  const xmlNode* node = xmlTextReaderExpand(reader);
  if (node == nullptr) return {};
  if (const xmlNode* div = unwrapDiv ? onlyDiv(node) : nullptr) node = div;
  std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    // Level 0 and format 0 add no indentation, which would change the white space of the content.
    xmlNodeDump(buffer.get(), child->doc, child, 0, 0);
  }
  return validUtf8(chars(xmlBufferContent(buffer.get())));
}

std::optional<std::string> childText(xmlTextReader* reader, const char* local) {
  const xmlNode* node = xmlTextReaderExpand(reader);
  if (node == nullptr) return std::nullopt;
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    // Looks at direct children alone, so an element of the same name nested deeper is not found.
    if (child->type == XML_ELEMENT_NODE && std::strcmp(chars(child->name), local) == 0 &&
        sameNamespace(child, node)) {
      return taken(xmlNodeGetContent(child));
    }
  }
  return std::nullopt;
}

}  // namespace orvane::service
