// A single linear pass over an HTML fragment's tags, without building a tree: fast on
// any input, for what must not wait on the HTML parser, whose work grows with the square
// of the nesting.
#pragma once

#include <cstddef>
#include <string_view>

#include "features/article/html_document.h"

namespace orvane {

struct TagCensus {
  std::size_t startTags = 0;
  // How deep the tags nest, counted from above where it matters: an end tag closes
  // elements only where the parser surely closes them too, and formatting elements the
  // parser opens again after a misnesting stay counted. Elements the parser adds by
  // itself (table sections, list items) are not counted, so its tree may nest up to
  // about three times deeper.
  int depth = 0;
};

// Counts until the fragment is past `maxStartTags` or `maxDepth`, then stops.
TagCensus takeTagCensus(std::string_view html, std::size_t maxStartTags, int maxDepth);

// The fragment's text as paragraphs, split where blocks start and end, read as the HTML
// parser reads text; what the document leaves out (scripts, styles, forms, …) is left out
// with its content.
HtmlDocument plainTextDocument(std::string_view html);

}  // namespace orvane
