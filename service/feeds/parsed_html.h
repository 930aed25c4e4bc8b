// HTML from the network parsed by an HTML5 parser (the markup of the web is rarely well
// formed), a bounded number of tags at a time: the parser's time grows with the square of
// the nesting depth, which such markup may push as far as it likes.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace orvane::service {

struct GumboDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};
using ParsedHtml = std::unique_ptr<GumboOutput, GumboDeleter>;

// The length of the start of `html` that holds its first tags, as many as one parse takes.
std::size_t boundedHtmlLength(std::string_view html);

// The start of `html` up to boundedHtmlLength. The text pieces of the result point into
// `html`, which must outlive it.
ParsedHtml parseHtml(std::string_view html);

// The element children of a node, last first, for a walk with a stack of its own: a
// page from the network may nest deeper than a recursion could go.
void pushChildren(const GumboNode* node, std::vector<const GumboNode*>& stack);

}  // namespace orvane::service
