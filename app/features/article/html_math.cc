/*
 * Turns a MathML element into text by walking its tree: a TeX annotation found at any depth wins,
 * otherwise the text nodes are joined in order.
 */
#include "features/article/html_math.h"

#include <string_view>

#include "features/article/html_attributes.h"
#include "text/ascii_case.h"

namespace orvane {
namespace {

bool isAnnotation(const GumboElement& element) {
  if (element.tag == GUMBO_TAG_ANNOTATION_XML) return true;
  // `annotation` is recognised by its name in the source text; gumbo_tag_from_original_text
  // narrows the piece from the whole tag to that name.
  GumboStringPiece name = element.original_tag;
  gumbo_tag_from_original_text(&name);
  return asciiLower(std::string_view(name.data, name.length)) == "annotation";
}

void appendText(const GumboElement& element, std::string& text) {
  const GumboVector& children = element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* node = static_cast<const GumboNode*>(children.data[i]);
    if (node->type == GUMBO_NODE_ELEMENT) {
      if (!isAnnotation(node->v.element)) appendText(node->v.element, text);
    } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
               node->type == GUMBO_NODE_CDATA) {
      text += node->v.text.text;
    }
  }
}

const GumboElement* texAnnotation(const GumboElement& element) {
  const GumboVector& children = element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* node = static_cast<const GumboNode*>(children.data[i]);
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& child = node->v.element;
    if (isAnnotation(child)) {
      // Annotations in another encoding are passed over without looking inside them.
      if (asciiLower(trimmed(attribute(child, "encoding"))) == "application/x-tex") return &child;
    } else if (const GumboElement* found = texAnnotation(child)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

std::string mathText(const GumboElement& math) {
  std::string text;
  if (const GumboElement* tex = texAnnotation(math)) {
    // appendText tests only children for being annotations, so starting at the annotation itself
    // yields its content.
    appendText(*tex, text);
    return trimmed(text);
  }
  appendText(math, text);
  return text;
}

}  // namespace orvane
