#include "features/article/html_document.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "core/models/shown_lengths.h"
#include "features/article/html_block_writer.h"
#include "features/article/html_scan.h"
#include "features/article/html_tags.h"
#include "features/article/image_sources.h"
#include "text/shown_text.h"
#include "text/unicode_text.h"

namespace orvane {
namespace {

bool dropped(const GumboElement& element) {
  return element.tag_namespace != GUMBO_NAMESPACE_HTML || droppedTag(element.tag);
}

unsigned inlineStyle(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_TH:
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
    default:
      return 0;
  }
}

// Mended: the parser writes a character reference beyond Unicode's range ("&#xaaaaaaaa")
// as a byte that is not UTF-8, and a link's target is kept as written. (The runs' text is
// mended as the writer thins it.)
std::string attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
  return found ? validUtf8(found->value) : std::string();
}

bool hasScheme(std::string_view address, std::string_view scheme) {
  if (address.size() <= scheme.size() || address[scheme.size()] != ':') return false;
  return std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

std::string trimmed(std::string_view text) {
  auto first = std::find_if_not(text.begin(), text.end(), isHtmlSpace);
  auto last = std::find_if_not(text.rbegin(), text.rend(), isHtmlSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

// A size attribute in CSS pixels ("48", "48px"); 0 for none or a percentage.
int pixelsAttribute(const GumboElement& element, const char* name) {
  const std::string value = trimmed(attribute(element, name));
  char* end = nullptr;
  const long pixels = std::strtol(value.c_str(), &end, 10);
  if (end == value.c_str() || (*end != '\0' && std::string_view(end) != "px")) return 0;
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

bool isPicture(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN || element.tag_namespace != GUMBO_NAMESPACE_HTML)
    return false;
  GumboStringPiece name = element.original_tag;
  gumbo_tag_from_original_text(&name);
  return name.length == 7 && std::equal(name.data, name.data + 7, "picture", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

class TreeReader {
 public:
  TreeReader(HtmlDocument& document, std::string_view base) : writer_(document), base_(base) {}

  void read(const GumboNode& node) {
    visit(node);
    writer_.endBlock();
  }

 private:
  void visit(const GumboNode& node) {
    switch (node.type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        writer_.text(node.v.text.text, styles_, link_, preserve_);
        return;
      case GUMBO_NODE_ELEMENT:
        element(node.v.element);
        return;
      case GUMBO_NODE_DOCUMENT:
        children(node.v.document.children);
        return;
      default:
        return;
    }
  }

  void children(const GumboVector& nodes) {
    for (unsigned i = 0; i < nodes.length; ++i)
      visit(*static_cast<const GumboNode*>(nodes.data[i]));
  }

  // The children of `element` as blocks shaped like `shape`, the first with `marker` (or
  // the marker still waiting for a block of that kind); the shape before comes back after
  // them.
  void inBlocks(const GumboElement& element, HtmlBlock shape, std::string marker = {}) {
    writer_.endBlock();
    if (marker.empty() && shape.kind == writer_.current().kind) marker = writer_.current().marker;
    HtmlBlock saved = std::exchange(writer_.shape(), shape);
    writer_.current() = std::move(shape);
    writer_.current().marker = std::move(marker);
    children(element.children);
    writer_.endBlock();
    writer_.shape() = std::move(saved);
    writer_.current() = writer_.shape();
  }

  HtmlBlock shaped(HtmlBlockKind kind, int level = 0) {
    HtmlBlock block;
    block.kind = kind;
    block.level = level;
    block.quoteDepth = quoteDepth_;
    return block;
  }

  // The image of an <img>: its address, or the one a lazy-loading page keeps aside,
  // and its candidates.
  HtmlImage imageOf(const GumboElement& img) {
    HtmlImage image;
    std::string source = trimmed(attribute(img, "src"));
    if (placeholderImage(source)) source = trimmed(attribute(img, "data-src"));
    if (!placeholderImage(source)) {
      image.url = resolvedAddress(base_, source);
      if (!hasScheme(image.url, "http") && !hasScheme(image.url, "https")) image.url.clear();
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
    // Small by its attributes, or of a size still unknown after text in its line.
    const bool small = image.height > 0 && image.height <= kInlineImageMaxHeight;
    const bool unsized = image.width == 0 && image.height == 0;
    if (small || (unsized && writer_.lineHasText())) {
      writer_.image(std::make_shared<const HtmlImage>(std::move(image)), styles_, link_);
      return;
    }
    HtmlBlock block = shaped(HtmlBlockKind::image);
    block.image = std::move(image);
    writer_.add(std::move(block));
  }

  // A <picture>: its <img>, with the candidates of its first <source> it can decode when
  // the <img> has none of its own.
  void picture(const GumboElement& element) {
    const GumboElement* img = firstChild(element, GUMBO_TAG_IMG);
    HtmlImage image = img ? imageOf(*img) : HtmlImage{};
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
    if (target.empty() || target.front() == '#') return target;
    std::string resolved = resolvedAddress(base_, target);
    return resolved.empty() ? target : resolved;
  }

  void element(const GumboElement& element) {
    if (isPicture(element)) {
      picture(element);
      return;
    }
    if (dropped(element)) return;
    const GumboTag tag = element.tag;
    switch (tag) {
      case GUMBO_TAG_H1:
      case GUMBO_TAG_H2:
      case GUMBO_TAG_H3:
      case GUMBO_TAG_H4:
      case GUMBO_TAG_H5:
      case GUMBO_TAG_H6:
        inBlocks(element, shaped(HtmlBlockKind::heading, 1 + (tag - GUMBO_TAG_H1)));
        return;
      case GUMBO_TAG_UL:
      case GUMBO_TAG_OL: {
        writer_.endBlock();
        lists_.push_back({tag == GUMBO_TAG_OL, 1});
        children(element.children);
        lists_.pop_back();
        writer_.endBlock();
        return;
      }
      case GUMBO_TAG_LI: {
        const int depth = std::max<int>(1, static_cast<int>(lists_.size()));
        std::string marker = "•";
        if (!lists_.empty() && lists_.back().ordered)
          marker = std::to_string(lists_.back().next++) + ".";
        inBlocks(element, shaped(HtmlBlockKind::listItem, depth), std::move(marker));
        return;
      }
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
      case GUMBO_TAG_TR:
        cellsInRow_ = 0;
        inBlocks(element, shaped(HtmlBlockKind::tableRow));
        return;
      case GUMBO_TAG_TD:
      case GUMBO_TAG_TH:
        if (cellsInRow_++ > 0) writer_.text("\t", styles_, link_, true);
        break;
      case GUMBO_TAG_BR:
        writer_.lineBreak(styles_, link_);
        return;
      case GUMBO_TAG_HR: {
        writer_.add(shaped(HtmlBlockKind::rule));
        return;
      }
      case GUMBO_TAG_IMG:
        addImage(imageOf(element));
        return;
      default:
        if (blockLevel(tag)) {
          inBlocks(element, writer_.shape());
          return;
        }
        break;
    }
    // Inline: the children in this element's style, inside its link.
    const unsigned savedStyles = styles_;
    std::string savedLink;
    styles_ |= inlineStyle(tag);
    const bool anchor = tag == GUMBO_TAG_A;
    if (anchor) savedLink = std::exchange(link_, linkTarget(element));
    children(element.children);
    if (anchor) link_ = std::move(savedLink);
    styles_ = savedStyles;
  }

  struct List {
    bool ordered;
    int next;
  };

  BlockWriter writer_;
  std::string_view base_;
  std::vector<List> lists_;
  unsigned styles_ = 0;
  std::string link_;
  int quoteDepth_ = 0;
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
  if (html.size() > limits.maxBytes) return plainTextDocument(html);
  const TagCensus census = takeTagCensus(html, limits.maxNodes, limits.maxScanDepth);
  if (census.startTags > limits.maxNodes || census.depth > limits.maxScanDepth)
    return plainTextDocument(html);
  HtmlDocument document;
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
  if (withinLimits(*output->document, limits)) {
    TreeReader(document, base).read(*output->document);
  } else {
    document = plainTextDocument(html);
  }
  gumbo_destroy_output(&options, output);
  return document;
}

std::string blockText(const HtmlBlock& block) {
  std::string text;
  for (const auto& run : block.runs) text += run.text;
  return text;
}

bool openableLink(std::string_view address) {
  return hasScheme(address, "http") || hasScheme(address, "https") || hasScheme(address, "mailto");
}

}  // namespace orvane
