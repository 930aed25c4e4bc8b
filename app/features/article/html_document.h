// The article's HTML fragment turned into a small document the body renders: blocks of
// inline runs. Only what reading needs is kept; scripts, styles, forms, SVG and what the
// page hides are dropped with their content; frames, media and social embeds become
// placeholders naming their address, MathML its text (or its TeX annotation); and
// attributes other than a link's target, an image's sources, size and text, an embed's
// address and the names of link targets never leave the parser. Addresses are resolved
// against the article's own. A document past the limits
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
  htmlSuperscript = 32,
  htmlSubscript = 64,
  htmlMath = 128,
  htmlScreenHidden = 256,  // aria-hidden: shown, but not read by screen readers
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
  image,
  embed
};

struct HtmlBlock {
  HtmlBlockKind kind = HtmlBlockKind::paragraph;
  int level = 0;       // heading: 1…6; list item: nesting depth from 1
  int quoteDepth = 0;  // block quotes around the block
  int indent = 0;      // list items and definitions around the block, its own included
  int table = 0;       // table row: its table, counted from 1 in the document
  std::string marker;  // the first block of a list item: "•" or "3."
  HtmlImage image;     // image
  std::string embed;   // embed: the http(s) address it would load; empty when unknown
  std::vector<HtmlRun> runs;
};

// Where a link "#name" leads: the element with that id (or anchor name), as the
// character of its block's text where its text begins.
struct HtmlTarget {
  std::string name;
  std::size_t block = 0;
  int offset = 0;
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
  std::vector<HtmlTarget> targets;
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

// A link to a place in the document itself ("#name"): the name, else empty.
std::string_view linkFragment(std::string_view address);

}  // namespace orvane
