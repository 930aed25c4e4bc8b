#include "feeds/html_summary.h"

#include <glib.h>
#include <gumbo.h>

#include <memory>

namespace orvane::service {

namespace {

struct GumboDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};
using ParsedHtml = std::unique_ptr<GumboOutput, GumboDeleter>;

ParsedHtml parse(std::string_view html) {
  return ParsedHtml(gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
}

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
  for (char c : text) {
    bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
    if (!space) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
}

void walk(const GumboNode* node, HtmlSummary& summary) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
    appendCollapsed(summary.text, node->v.text.text);
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT) return;
  const GumboElement& element = node->v.element;
  if (element.tag == GUMBO_TAG_SCRIPT || element.tag == GUMBO_TAG_STYLE ||
      element.tag == GUMBO_TAG_TEMPLATE) {
    return;
  }
  if (element.tag == GUMBO_TAG_IMG && !summary.firstImage) {
    summary.firstImage = attribute(element, "src");
  }
  bool block = isBlock(element.tag);
  if (block) appendCollapsed(summary.text, " ");
  for (unsigned i = 0; i < element.children.length; ++i) {
    walk(static_cast<const GumboNode*>(element.children.data[i]), summary);
  }
  if (block) appendCollapsed(summary.text, " ");
}

std::optional<std::string> findFeedLink(const GumboNode* node) {
  if (node->type != GUMBO_NODE_ELEMENT) return std::nullopt;
  const GumboElement& element = node->v.element;
  if (element.tag == GUMBO_TAG_LINK) {
    auto rel = attribute(element, "rel");
    auto type = attribute(element, "type");
    if (rel && g_ascii_strcasecmp(rel->c_str(), "alternate") == 0 && type &&
        (*type == "application/rss+xml" || *type == "application/atom+xml")) {
      return attribute(element, "href");
    }
  }
  for (unsigned i = 0; i < element.children.length; ++i) {
    if (auto found = findFeedLink(static_cast<const GumboNode*>(element.children.data[i]))) {
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace

HtmlSummary summarizeHtml(std::string_view html) {
  HtmlSummary summary;
  ParsedHtml parsed = parse(html);
  walk(parsed->root, summary);
  while (!summary.text.empty() && summary.text.back() == ' ') summary.text.pop_back();
  if (!summary.text.empty() && summary.text.front() == ' ') summary.text.erase(0, 1);
  return summary;
}

std::optional<std::string> alternateFeedLink(std::string_view html) {
  return findFeedLink(parse(html)->root);
}

}  // namespace orvane::service
