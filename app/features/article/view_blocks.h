// The blocks of a document as the body's text view takes them. Pango lays a paragraph out
// whole whenever a line of it is measured or drawn, and its work grows with the square of
// a run without a break opportunity; so a run longer than kMaxUnbrokenCharacters (no word
// is) gets a zero-width space before every kBreakInterval-th character past those, which
// lets lines fill up to the column's edge, and a block of more than
// kMaxPartCharacters is cut into parts, each a paragraph of the view: at a line break of
// its own, else at a space (which the cut takes the place of), else where it is long enough.
// A paragraph of the view without a letter is marked left to right: one without a direction
// of its own takes that of the paragraphs before it, and the view lays all of them out again
// whenever one of those changes.
#pragma once

#include <cstddef>
#include <vector>

#include "features/article/html_document.h"

namespace orvane {

inline constexpr std::size_t kMaxUnbrokenCharacters = 64;
inline constexpr std::size_t kBreakInterval = 16;
inline constexpr std::size_t kMaxPartCharacters = 4000;

struct ViewBlock {
  HtmlBlock block;        // a part after the first has no list marker
  bool endsBlock = true;  // false for every part of a cut block but the last
};

std::vector<ViewBlock> viewBlocks(const std::vector<HtmlBlock>& blocks);

}  // namespace orvane
