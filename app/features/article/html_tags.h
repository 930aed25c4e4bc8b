// What the article's HTML readers know about elements, shared by the tree reader
// (html_document.cc) and the scanner that works without a tree (html_scan.cc).
#pragma once

#include <gumbo.h>

#include <string_view>

namespace orvane {

// Elements left out with everything inside them: head, scripts, styles, forms, frames,
// objects, media, SVG, MathML and unknown elements. (The tree reader shows frames, media
// and MathML in a form of their own before it asks.)
bool droppedTag(GumboTag tag);

// Elements that end the text before them and start a new block.
bool blockLevel(GumboTag tag);

// The element named `name` (any case); GUMBO_TAG_UNKNOWN for others.
GumboTag tagNamed(std::string_view name);

inline bool isHtmlSpace(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
}

}  // namespace orvane
