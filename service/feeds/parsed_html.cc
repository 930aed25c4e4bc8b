/*
 * Limits how much markup one parse takes and feeds the callers' stack walks. A caller that needs
 * all of a long text steps through it by boundedHtmlLength; one that calls parseHtml directly sees
 * only the start.
 */
#include "feeds/parsed_html.h"

namespace orvane::service {

namespace {

// Excerpts, images and feed links come early; longer markup is read in pieces.
constexpr std::size_t kMaxTags = 1000;

}  // namespace

// Every '<' counts, end tags and stray ones included. The cut falls just before the 1001st, so the
// next piece begins with it.
std::size_t boundedHtmlLength(std::string_view html) {
  std::size_t tags = 0;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<' && ++tags > kMaxTags) return i;
  }
  return html.size();
}

ParsedHtml parseHtml(std::string_view html) {
  html = html.substr(0, boundedHtmlLength(html));
  return ParsedHtml(gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
}

// The node must be an element. Children A, B, C are pushed as C, B, A, so A is popped first.
void pushChildren(const GumboNode* node, std::vector<const GumboNode*>& stack) {
  const GumboVector& children = node->v.element.children;
  for (unsigned i = children.length; i > 0; --i) {
    stack.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
  }
}

}  // namespace orvane::service
