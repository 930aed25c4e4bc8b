/*
 * Parses an article's HTML into a flat list of blocks, falling back to plain text when the input
 * exceeds the limits. Size and tag census are checked before gumbo runs and the parsed tree after
 * it; then TreeReader walks the tree recursively and feeds a BlockWriter. The reader's members
 * hold the context of the element being read, such as its styles, link and quotation depth: an
 * element changes them, reads its children and puts them back. Block elements go through
 * inBlocks(), which sets the shape of the blocks inside, and inline ones through inlineChildren().
 * What the document keeps is copied out of the tree, which is destroyed before returning.
 */
#include "features/article/html_document.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "core/models/shown_lengths.h"
#include "features/article/html_attributes.h"
#include "features/article/html_block_writer.h"
#include "features/article/html_embeds.h"
#include "features/article/html_lists.h"
#include "features/article/html_math.h"
#include "features/article/html_scan.h"
#include "features/article/html_tags.h"
#include "features/article/image_sources.h"
#include "text/ascii_case.h"
#include "text/shown_text.h"

namespace orvane {
namespace {

// Foreign content such as SVG goes by its namespace. MathML would go too, but element() handles a
// formula before it asks here.
bool dropped(const GumboElement& element) {
  return element.tag_namespace != GUMBO_NAMESPACE_HTML || droppedTag(element.tag);
}

unsigned inlineStyle(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_SUMMARY:
      return htmlBold;
    case GUMBO_TAG_I:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_VAR:
      return htmlItalic;
    case GUMBO_TAG_U:
    case GUMBO_TAG_INS:
      return htmlUnderline;
    case GUMBO_TAG_S:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_DEL:
      return htmlStrike;
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_SAMP:
    case GUMBO_TAG_TT:
      return htmlCode;
    case GUMBO_TAG_SUP:
      return htmlSuperscript;
    case GUMBO_TAG_SUB:
      return htmlSubscript;
    default:
      return 0;
  }
}

// Takes "en", "en-GB" and "en_US" but not "enm": a third character must be a separator. Text
// without a known language counts as not English.
bool english(std::string_view lang) {
  return lang.size() >= 2 && asciiLower(lang.substr(0, 2)) == "en" &&
         (lang.size() == 2 || lang[2] == '-' || lang[2] == '_');
}

// The marks around a quotation `depth` quotations deep (1 outermost), by the language.
std::pair<const char*, const char*> quoteMarks(bool inEnglish, int depth) {
  // The marks alternate with the depth: 1 and 3 take the outer pair, 2 and 4 the inner one.
  const bool inner = depth % 2 == 0;
  if (inEnglish) return inner ? std::pair{"‘", "’"} : std::pair{"“", "”"};
  return inner ? std::pair{"‹", "›"} : std::pair{"«", "»"};
}

// A size attribute in CSS pixels ("48", "48px"); 0 for none or a percentage.
int pixelsAttribute(const GumboElement& element, const char* name) {
  const std::string value = trimmed(attribute(element, name));
  char* end = nullptr;
  const long pixels = std::strtol(value.c_str(), &end, 10);
  // What strtol() leaves unread decides: "48" leaves nothing and "48px" leaves "px", while "50%"
  // and "48.5" leave something else and count as not given.
  if (end == value.c_str() || (*end != '\0' && std::string_view(end) != "px")) return 0;
  // The range is checked while the value is still a long, so the cast to int cannot overflow; a
  // number too big for strtol() comes back as the largest long and fails here as well.
  return pixels > 0 && pixels <= 100000 ? static_cast<int>(pixels) : 0;
}

// Images up to about two lines of body text high (emoji, icons) flow in the text.
constexpr int kInlineImageMaxHeight = 51;

// A source type that the decoder reads, or none said.
bool decodableType(std::string_view type) {
  for (std::string_view known : {"", "image/jpeg", "image/png", "image/gif", "image/webp"})
    if (type == known) return true;
  return false;
}

const GumboElement* firstChild(const GumboElement& element, GumboTag tag) {
  for (unsigned i = 0; i < element.children.length; ++i) {
    const auto* node = static_cast<const GumboNode*>(element.children.data[i]);
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag) return &node->v.element;
  }
  return nullptr;
}

// Gumbo has no tag constant to compare with here, so the name is taken from the source text. The
// helper cuts the piece down to the bare name, in whatever letter case the page wrote it, hence
// the folding below. An element the parser inserted itself has no source text and fails the length
// test.
bool isPicture(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN || element.tag_namespace != GUMBO_NAMESPACE_HTML)
    return false;
  GumboStringPiece name = element.original_tag;
  gumbo_tag_from_original_text(&name);
  return name.length == 7 && std::equal(name.data, name.data + 7, "picture", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// Walks the parsed tree once, depth first. The members are the context inherited from the elements
// around the current node, so code that changes one for its children has to restore it before
// returning, or the change leaks into the siblings that follow.
class TreeReader {
 public:
  TreeReader(HtmlDocument& document, std::string_view base) : writer_(document), base_(base) {}

  void read(const GumboNode& node) {
    visit(node);
    // Text after the last block element is still in the writer's open block and would be lost
    // without this.
    writer_.endBlock();
  }

 private:
  void visit(const GumboNode& node) {
    switch (node.type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        text(node.v.text.text);
        return;
      case GUMBO_NODE_ELEMENT:
        element(node.v.element);
        return;
      case GUMBO_NODE_DOCUMENT:
        children(node.v.document.children);
        return;
      // Comments and templates end here unread, although withinLimits() does count a template's
      // children.
      default:
        return;
    }
  }

  void text(std::string_view text) { writer_.text(text, styles_, link_, preserve_); }

  void children(const GumboVector& nodes) {
    for (unsigned i = 0; i < nodes.length; ++i)
      visit(*static_cast<const GumboNode*>(nodes.data[i]));
  }

  // The list item's marker while it still waits for the item's first block.
  std::string waitingMarker() {
    // A block that already has runs is the one its marker belongs to, so the marker stays there.
    if (!writer_.current().runs.empty()) return {};
    return std::exchange(writer_.current().marker, {});
  }

  // The children of `element` as blocks shaped like `shape`, the first with `marker` (or
  // the marker still waiting for a block); the shape before comes back after them.
  void inBlocks(const GumboElement& element, HtmlBlock shape, std::string marker = {}) {
    // Ending the block first settles whose marker it is: a block with text leaves with its own, an
    // empty one stays open and its marker can be taken. So for a list item "3." holding two
    // paragraphs, the first paragraph's inBlocks() takes "3." from the item's empty block. The
    // second finds none, because the marker is put on the current block and not on the shape from
    // which later blocks are made.
    writer_.endBlock();
    if (marker.empty()) marker = waitingMarker();
    HtmlBlock saved = std::exchange(writer_.shape(), shape);
    writer_.current() = std::move(shape);
    writer_.current().marker = std::move(marker);
    children(element.children);
    writer_.endBlock();
    writer_.shape() = std::move(saved);
    writer_.current() = writer_.shape();
  }

  // Takes a snapshot of the counters, so callers must raise indent_, quoteDepth_ or table_ before
  // calling it; a later change does not reach the block.
  HtmlBlock shaped(HtmlBlockKind kind, int level = 0) {
    HtmlBlock block;
    block.kind = kind;
    block.level = level;
    block.quoteDepth = quoteDepth_;
    block.indent = indent_;
    block.table = table_;
    return block;
  }

  // An embed's placeholder takes the marker of the item it begins.
  void addBlock(HtmlBlock block) {
    block.marker = waitingMarker();
    writer_.add(std::move(block));
  }

  void targets(const GumboElement& element) {
    std::string id = attribute(element, "id");
    if (!id.empty()) writer_.target(std::move(id));
    if (element.tag == GUMBO_TAG_A) {
      std::string name = attribute(element, "name");
      if (!name.empty()) writer_.target(std::move(name));
    }
  }

  // The image of an <img>: its address, or the one a lazy-loading page keeps aside,
  // and its candidates.
  HtmlImage imageOf(const GumboElement& img) {
    HtmlImage image;
    std::string source = trimmed(attribute(img, "src"));
    if (placeholderImage(source)) source = trimmed(attribute(img, "data-src"));
    if (!placeholderImage(source)) {
      image.url = resolvedAddress(base_, source);
      // An address that is not http or https is dropped, but the image can still survive through
      // its candidates.
      if (!webAddress(image.url)) image.url.clear();
    }
    image.candidates = parseSrcset(attribute(img, "srcset"), base_);
    if (image.candidates.empty())
      image.candidates = parseSrcset(attribute(img, "data-srcset"), base_);
    image.alt = shownText(trimmed(attribute(img, "alt")), kMaxAltTextLength);
    image.width = pixelsAttribute(img, "width");
    image.height = pixelsAttribute(img, "height");
    return image;
  }

  void addImage(HtmlImage image) {
    if (image.url.empty() && image.candidates.empty()) return;
    // Without a name a screen reader skips it, as it skips what the page hides from it.
    if (styles_ & htmlScreenHidden) image.alt.clear();
    // Small by its attributes, or of a size still unknown after text in its line.
    const bool small = image.height > 0 && image.height <= kInlineImageMaxHeight;
    // With a width but no height an image is neither small nor unsized, so it gets a block of its
    // own. A height of 51 still flows in the text, 52 does not.
    const bool unsized = image.width == 0 && image.height == 0;
    if (small || (unsized && writer_.lineHasText())) {
      writer_.image(std::make_shared<const HtmlImage>(std::move(image)), styles_, link_);
      return;
    }
    // In its list item's indent; the item's marker waits for its text, as the image
    // stands centred on a line of its own.
    HtmlBlock block = shaped(HtmlBlockKind::image);
    block.image = std::move(image);
    writer_.add(std::move(block));
  }

  // A <picture>: its <img>, with the candidates of its first <source> it can decode when
  // the <img> has none of its own.
  void picture(const GumboElement& element) {
    const GumboElement* img = firstChild(element, GUMBO_TAG_IMG);
    HtmlImage image = img ? imageOf(*img) : HtmlImage{};
    // Candidates on the image itself win. Otherwise the sources are tried in document order, and
    // one of a decodable type whose candidate list comes out empty does not end the search.
    if (image.candidates.empty()) {
      for (unsigned i = 0; i < element.children.length && image.candidates.empty(); ++i) {
        const auto* node = static_cast<const GumboNode*>(element.children.data[i]);
        if (node->type != GUMBO_NODE_ELEMENT || node->v.element.tag != GUMBO_TAG_SOURCE) continue;
        const GumboElement& source = node->v.element;
        if (!decodableType(trimmed(attribute(source, "type")))) continue;
        image.candidates = parseSrcset(attribute(source, "srcset"), base_);
        if (image.candidates.empty())
          image.candidates = parseSrcset(attribute(source, "data-srcset"), base_);
      }
    }
    addImage(std::move(image));
  }

  // A link's target resolved against the article; one within the page stays as written.
  std::string linkTarget(const GumboElement& anchor) {
    std::string target = trimmed(attribute(anchor, "href"));
    // A leading "#" must survive unresolved, because linkFragment() recognises a link within the
    // page by it.
    if (target.empty() || target.front() == '#') return target;
    std::string resolved = resolvedAddress(base_, target);
    // An address that cannot be resolved is kept as written, so a link in the document may hold
    // something openableLink() refuses.
    return resolved.empty() ? target : resolved;
  }

  void element(const GumboElement& element) {
    // The order of the tests matters. A hidden element goes first and leaves not even a link
    // target; pictures, formulas and embeds come before dropped(), which would discard a formula
    // for its namespace. Each branch that keeps the element registers its targets before reading
    // the content, so that they land on the first text inside.
    if (hiddenElement(element)) return;
    if (isPicture(element)) {
      targets(element);
      picture(element);
      return;
    }
    if (element.tag == GUMBO_TAG_MATH) {
      targets(element);
      math(element);
      return;
    }
    if (embedElement(element)) {
      targets(element);
      embed(element);
      return;
    }
    if (dropped(element)) return;
    targets(element);
    std::string savedLang;
    const bool langed = hasAttribute(element, "lang");
    // The language is replaced even by an empty attribute, which is why presence is tested and not
    // the value. It is put back once the children are read.
    if (langed) savedLang = std::exchange(lang_, attribute(element, "lang"));
    const unsigned savedStyles = styles_;
    if (asciiLower(trimmed(attribute(element, "aria-hidden"))) == "true")
      styles_ |= htmlScreenHidden;
    blockOrInline(element);
    styles_ = savedStyles;
    if (langed) lang_ = std::move(savedLang);
  }

  void blockOrInline(const GumboElement& element) {
    const GumboTag tag = element.tag;
    switch (tag) {
      case GUMBO_TAG_H1:
      case GUMBO_TAG_H2:
      case GUMBO_TAG_H3:
      case GUMBO_TAG_H4:
      case GUMBO_TAG_H5:
      case GUMBO_TAG_H6:
        // Relies on gumbo numbering the six heading tags in sequence: the third is 2 past the
        // first and gives level 3.
        inBlocks(element, shaped(HtmlBlockKind::heading, 1 + (tag - GUMBO_TAG_H1)));
        return;
      case GUMBO_TAG_UL:
      case GUMBO_TAG_OL: {
        writer_.endBlock();
        // A nested list counts with its own entry on the stack; once it is popped, the outer list
        // goes on from where it was.
        lists_.emplace_back(element);
        children(element.children);
        lists_.pop_back();
        writer_.endBlock();
        return;
      }
      case GUMBO_TAG_LI: {
        // An item outside a list gets its marker from a fresh counter. The marker is taken before
        // the children are read, so that lists inside the item cannot disturb it.
        std::string marker =
            lists_.empty() ? HtmlListCounter().next(element) : lists_.back().next(element);
        ++indent_;
        inBlocks(element, shaped(HtmlBlockKind::listItem, indent_), std::move(marker));
        --indent_;
        return;
      }
      case GUMBO_TAG_DD:
        ++indent_;
        inBlocks(element, shaped(HtmlBlockKind::paragraph));
        --indent_;
        return;
      case GUMBO_TAG_BLOCKQUOTE:
        ++quoteDepth_;
        inBlocks(element, shaped(HtmlBlockKind::paragraph));
        --quoteDepth_;
        return;
      case GUMBO_TAG_PRE:
        preserve_ = true;
        inBlocks(element, shaped(HtmlBlockKind::preformatted));
        preserve_ = false;
        return;
      case GUMBO_TAG_FIGCAPTION:
      case GUMBO_TAG_CAPTION:
        inBlocks(element, shaped(HtmlBlockKind::caption));
        return;
      case GUMBO_TAG_TABLE:
        table(element);
        return;
      case GUMBO_TAG_TR:
        cellsInRow_ = 0;
        if (nestedTables_ > 0) {
          // A table inside a cell is read as the cell's text, a line for each row.
          if (rowsInNested_++ > 0) writer_.lineBreak(styles_, link_);
          break;
        }
        inBlocks(element, shaped(HtmlBlockKind::tableRow));
        return;
      case GUMBO_TAG_TD:
      case GUMBO_TAG_TH:
        // The separator goes before each cell but the first, so three cells read "a\tb\tc", and
        // the tabs meet the column stops of the table's tag. It is written as preserved text
        // because whitespace collapsing would turn the tab into a space.
        if (cellsInRow_++ > 0) writer_.text(nestedTables_ > 0 ? " " : "\t", styles_, link_, true);
        // While this is above 0, table() reads a table as part of the cell's text and starts no
        // rows of its own.
        ++openCells_;
        inlineChildren(element);
        --openCells_;
        return;
      case GUMBO_TAG_Q: {
        // The depth is raised before the marks are chosen, so an outermost quotation has depth 1.
        // Both marks pass through text() and take the style and link around the quotation.
        const auto [open, close] = quoteMarks(english(lang_), ++quotesOpen_);
        text(open);
        inlineChildren(element);
        text(close);
        --quotesOpen_;
        return;
      }
      case GUMBO_TAG_BR:
        writer_.lineBreak(styles_, link_);
        return;
      case GUMBO_TAG_HR:
        writer_.add(shaped(HtmlBlockKind::rule));
        return;
      case GUMBO_TAG_IMG:
        addImage(imageOf(element));
        return;
      default:
        if (blockLevel(tag)) {
          const unsigned savedStyles = styles_;
          styles_ |= inlineStyle(tag);
          // Passing on the shape in force lets a plain container keep its surroundings: a division
          // inside a quotation's list item still makes list item blocks at the same depth.
          inBlocks(element, writer_.shape());
          styles_ = savedStyles;
          return;
        }
        break;
    }
    inlineChildren(element);
  }

  // The children in this element's style, inside its link.
  void inlineChildren(const GumboElement& element) {
    const unsigned savedStyles = styles_;
    std::string savedLink;
    // Styles add up as flags: italic inside bold gives 1 | 2 = 3, and the saved value brings back
    // 1 afterwards.
    styles_ |= inlineStyle(element.tag);
    const bool anchor = element.tag == GUMBO_TAG_A;
    if (anchor) savedLink = std::exchange(link_, linkTarget(element));
    children(element.children);
    if (anchor) link_ = std::move(savedLink);
    styles_ = savedStyles;
  }

  void table(const GumboElement& element) {
    if (openCells_ > 0) {
      // The outer row's count must survive the inner rows, which reset it. With the nested table
      // in the second cell the count is 2; were it left at 0, the third cell would be joined to
      // the second without a tab.
      const int savedCells = std::exchange(cellsInRow_, 0);
      const int savedRows = std::exchange(rowsInNested_, 0);
      ++nestedTables_;
      children(element.children);
      --nestedTables_;
      rowsInNested_ = savedRows;
      cellsInRow_ = savedCells;
      return;
    }
    // tables_ only grows and hands out the numbers, while table_ is the table being read.
    // Restoring table_ gives blocks after the table the number 0 again.
    const int savedTable = std::exchange(table_, ++tables_);
    inBlocks(element, writer_.shape());
    table_ = savedTable;
  }

  // A formula as its text in one run, a block of its own when it is displayed as one.
  void math(const GumboElement& element) {
    const bool display = asciiLower(trimmed(attribute(element, "display"))) == "block";
    // Ending the block on both sides sets a displayed formula apart; an inline one joins the runs
    // of the sentence around it.
    if (display) writer_.endBlock();
    const unsigned savedStyles = std::exchange(styles_, styles_ | htmlMath);
    text(mathText(element));
    styles_ = savedStyles;
    if (display) writer_.endBlock();
  }

  // A social post keeps its text as a quotation; every embed leaves a placeholder.
  void embed(const GumboElement& element) {
    // The placeholder is shaped before the post is read but added after it, so it follows the text
    // at the depth around the embed. A waiting list marker goes to the post's text if there is
    // some, otherwise to the placeholder.
    HtmlBlock placeholder = shaped(HtmlBlockKind::embed);
    placeholder.embed = embedAddress(element, base_);
    if (socialPost(element)) blockOrInline(element);
    addBlock(std::move(placeholder));
  }

  BlockWriter writer_;
  std::string_view base_;
  std::vector<HtmlListCounter> lists_;
  unsigned styles_ = 0;
  std::string link_;
  std::string lang_;
  int quoteDepth_ = 0;
  int indent_ = 0;
  int quotesOpen_ = 0;
  int tables_ = 0;
  int table_ = 0;
  int openCells_ = 0;  // table cells around the element being read
  int nestedTables_ = 0;
  int rowsInNested_ = 0;
  int cellsInRow_ = 0;
  bool preserve_ = false;
};

// The children of an element or of the document; null for text and comments.
const GumboVector* childrenOf(const GumboNode& node) {
  if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE)
    return &node.v.element.children;
  if (node.type == GUMBO_NODE_DOCUMENT) return &node.v.document.children;
  return nullptr;
}

// Uses its own stack instead of recursion, so that a deep tree is measured without deep calls
// before TreeReader recurses into it. The document node counts as node 1 at depth 0, and a tree
// exactly at a limit passes.
bool withinLimits(const GumboNode& root, const HtmlLimits& limits) {
  std::vector<std::pair<const GumboNode*, int>> pending{{&root, 0}};
  std::size_t nodes = 0;
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (++nodes > limits.maxNodes || depth > limits.maxDepth) return false;
    const GumboVector* children = childrenOf(*node);
    if (!children) continue;
    for (unsigned i = 0; i < children->length; ++i)
      pending.emplace_back(static_cast<const GumboNode*>(children->data[i]), depth + 1);
  }
  return true;
}

}  // namespace

HtmlDocument parseHtmlFragment(std::string_view html, const HtmlLimits& limits,
                               std::string_view base) {
  // The cheapest test comes first: oversized input is not even scanned, and input whose census is
  // over the limits does not reach the parser.
  if (html.size() > limits.maxBytes) return plainTextDocument(html);
  const TagCensus census = takeTagCensus(html, limits.maxNodes, limits.maxScanDepth);
  if (census.startTags > limits.maxNodes || census.depth > limits.maxScanDepth)
    return plainTextDocument(html);
  HtmlDocument document;
  GumboOptions options = kGumboDefaultOptions;
  // Parse errors are not used, so gumbo is told not to collect them.
  options.max_errors = 0;
  GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
  if (withinLimits(*output->document, limits)) {
    TreeReader(document, base).read(*output->document);
  } else {
    document = plainTextDocument(html);
  }
  // The output is released on both paths, with the same options it was made with. The document's
  // strings are copies and stay valid.
  gumbo_destroy_output(&options, output);
  return document;
}

std::string blockText(const HtmlBlock& block) {
  std::string text;
  for (const auto& run : block.runs) text += run.text;
  return text;
}

bool openableLink(std::string_view address) {
  return webAddress(address) || hasScheme(address, "mailto");
}

std::string_view linkFragment(std::string_view address) {
  // "#notes" gives "notes"; a lone "#" names no place and gives an empty view. The result points
  // into `address` and must not outlive it.
  return address.size() > 1 && address.front() == '#' ? address.substr(1) : std::string_view();
}

}  // namespace orvane
