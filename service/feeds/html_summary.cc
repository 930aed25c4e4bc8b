/*
 * Two walks over a parsed page share the same explicit stack, filled by pushChildren so that nodes
 * come off in document order. One gathers text and the first image address, with blocks either run
 * together or kept on lines of their own; the other looks for a feed link and stops at the first
 * match. Results are copied into strings, because the parse tree is freed when the public function
 * returns.
 */
#include "feeds/html_summary.h"

#include <glib.h>

#include "feeds/parsed_html.h"

namespace orvane::service {

namespace {

// Tells a missing attribute (none) from an empty one (an empty string), and copies the value so
// that it outlives the tree.
std::optional<std::string> attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
  if (found == nullptr) return std::nullopt;
  return std::string(found->value);
}

bool isBlock(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_TR:
      return true;
    default:
      return false;
  }
}

// Appends text with every run of white space as one space.
void appendCollapsed(std::string& out, std::string_view text) {
  // Going byte by byte is fine for UTF-8, whose multi-byte characters contain no ASCII bytes. A
  // space is dropped at the start of the text and after a space or line break, also when these
  // came from an earlier call.
  for (char c : text) {
    bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
    if (!space) {
      out += c;
    } else if (!out.empty() && out.back() != ' ' && out.back() != '\n') {
      out += ' ';
    }
  }
}

// Where a block starts or ends: one space, or one line break when blocks are kept.
void breakBlock(std::string& out, bool keepBlocks) {
  if (!keepBlocks) return appendCollapsed(out, " ");
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // Spaces before the break were removed above and a second break adds nothing, so the end of one
  // block and the start of the next give a single line break: two paragraphs "One" and "Two"
  // become "One", a break, "Two", a break.
  if (!out.empty() && out.back() != '\n') out += '\n';
}

void summarize(const GumboNode* root, HtmlSummary& summary, bool keepBlocks) {
  // nullptr marks the end of a block element.
  std::vector<const GumboNode*> stack = {root};
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    if (node == nullptr) {
      breakBlock(summary.text, keepBlocks);
    } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
      appendCollapsed(summary.text, node->v.text.text);
    } else if (node->type == GUMBO_NODE_ELEMENT) {
      const GumboElement& element = node->v.element;
      // Skipping the element before its children are pushed keeps code and styles out of the text,
      // and images inside them out of firstImage.
      if (element.tag == GUMBO_TAG_SCRIPT || element.tag == GUMBO_TAG_STYLE ||
          element.tag == GUMBO_TAG_TEMPLATE) {
        continue;
      }
      if (element.tag == GUMBO_TAG_IMG && !summary.firstImage) {
        // An image without a src leaves this unset, so the next image is tried.
        summary.firstImage = attribute(element, "src");
      }
      if (isBlock(element.tag)) {
        breakBlock(summary.text, keepBlocks);
        // Pushed before the children, the marker comes off the stack only after all of them and
        // what they contain.
        stack.push_back(nullptr);
      }
      pushChildren(node, stack);
    }
  }
}

std::optional<std::string> findFeedLink(const GumboNode* root) {
  std::vector<const GumboNode*> stack = {root};
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& element = node->v.element;
    if (element.tag == GUMBO_TAG_LINK) {
      auto rel = attribute(element, "rel");
      auto type = attribute(element, "type");
      // The whole rel value is compared, without regard to case, while the type must match
      // exactly.
      if (rel && g_ascii_strcasecmp(rel->c_str(), "alternate") == 0 && type &&
          (*type == "application/rss+xml" || *type == "application/atom+xml")) {
        // A matching link without an href is passed over and the search goes on.
        if (auto href = attribute(element, "href")) return href;
      }
    }
    pushChildren(node, stack);
  }
  return std::nullopt;
}

}  // namespace

HtmlSummary summarizeHtml(std::string_view html) {
  HtmlSummary summary;
  ParsedHtml parsed = parseHtml(html);
  summarize(parsed->root, summary, false);
  while (!summary.text.empty() && summary.text.back() == ' ') summary.text.pop_back();
  if (!summary.text.empty() && summary.text.front() == ' ') summary.text.erase(0, 1);
  return summary;
}

std::string blockText(std::string_view html) {
  HtmlSummary summary;
  ParsedHtml parsed = parseHtml(html);
  summarize(parsed->root, summary, true);
  // The end of the last block leaves a line break behind, which is removed here along with any
  // spaces.
  while (!summary.text.empty() && (summary.text.back() == ' ' || summary.text.back() == '\n')) {
    summary.text.pop_back();
  }
  return summary.text;
}

std::optional<std::string> alternateFeedLink(std::string_view html) {
  // The temporary tree lives until the end of this statement, after the result has been copied
  // out.
  return findFeedLink(parseHtml(html)->root);
}

}  // namespace orvane::service
