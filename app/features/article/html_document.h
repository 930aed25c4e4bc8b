// The article's HTML fragment turned into a small document the body renders: blocks of
// inline runs. Only what reading needs is kept; scripts, styles, forms, frames, objects,
// SVG and MathML are dropped with their content, and attributes other than a link's
// target and an image's sources, size and text never leave the parser. Addresses are
// resolved against the article's own. A document past the limits
// (too large, too many nodes or too deep) is kept as plain text, so a hostile page costs
// bounded work: the limits of size, tag count and nesting are checked by a linear scan
// before the HTML parser, whose work grows with the square of the nesting, ever runs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum HtmlStyle : unsigned {
  htmlBold = 1,
  htmlItalic = 2,
  htmlUnderline = 4,
  htmlStrike = 8,
  htmlCode = 16,
};

// One address an image can be had from: a srcset candidate with its width in pixels
// ("480w") or its density ("2x"); neither is the plain source, 1x.
struct HtmlImageCandidate {
  std::string url;
  int width = 0;
  double density = 0;
};

struct HtmlImage {
  std::string url;  // http(s); empty when only the candidates say where it is
  std::vector<HtmlImageCandidate> candidates;
  std::string alt;  // its alternative text, what a screen reader reads
  // From its attributes, in CSS pixels; 0 where not given.
  int width = 0;
  int height = 0;
};

struct HtmlRun {
  std::string text;
  unsigned styles = 0;  // HtmlStyle flags
  std::string link;     // the target, resolved; empty outside links
  // A small image in the line of text (its text is U+FFFC).
  std::shared_ptr<const HtmlImage> image;
};

enum class HtmlBlockKind {
  paragraph,
  heading,
  listItem,
  preformatted,
  caption,
  tableRow,
  rule,
  image
};

struct HtmlBlock {
  HtmlBlockKind kind = HtmlBlockKind::paragraph;
  int level = 0;       // heading: 1…6; list item: nesting depth from 1
  int quoteDepth = 0;  // block quotes around the block
  std::string marker;  // list item: "•" or "3."
  HtmlImage image;     // image
  std::vector<HtmlRun> runs;
};

struct HtmlLimits {
  std::size_t maxBytes = 4 << 20;
  std::size_t maxNodes = 20000;
  int maxDepth = 64;
  // The nesting the scan before parsing lets through; it counts from above, so it has
  // room over maxDepth, which the parsed tree must keep.
  int maxScanDepth = 256;
};

struct HtmlDocument {
  std::vector<HtmlBlock> blocks;
  bool plainText = false;  // past the limits: paragraphs of text only
};

// `base`: the article's address, against which relative addresses resolve; without it
// only absolute ones are kept.
HtmlDocument parseHtmlFragment(std::string_view html, const HtmlLimits& limits = {},
                               std::string_view base = {});

// The text of a block, its runs one after the other.
std::string blockText(const HtmlBlock& block);

// Links from article content open only with these schemes: http, https and mailto.
bool openableLink(std::string_view address);

}  // namespace orvane
