#include "features/article/html_scan.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "features/article/html_block_writer.h"
#include "features/article/html_tags.h"

namespace orvane {
namespace {

constexpr auto npos = std::string_view::npos;

bool isAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Elements whose content is text up to their own end tag.
bool rawText(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PLAINTEXT:
      return true;
    default:
      return false;
  }
}

bool voidElement(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_KEYGEN:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
      return true;
    default:
      return false;
  }
}

// Elements the parser closes by itself when a sibling starts or their parent ends, so
// that they never pile up.
bool closedBySiblings(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_P:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_OPTGROUP:
    case GUMBO_TAG_RB:
    case GUMBO_TAG_RT:
    case GUMBO_TAG_RTC:
    case GUMBO_TAG_RP:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_COLGROUP:
      return true;
    default:
      return false;
  }
}

// Formatting elements the parser reopens after a misnesting.
bool formatting(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_I:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
      return true;
    default:
      return false;
  }
}

// Elements an end tag for an element below them never reaches through.
bool scopeBoundary(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_MARQUEE:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
      return true;
    default:
      return false;
  }
}

// Elements that stop an end tag of an inline element below them.
bool special(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_UNKNOWN:
      return false;
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_FIELDSET:
      return true;
    default:
      return blockLevel(tag) || droppedTag(tag);
  }
}

bool foreignRoot(GumboTag tag) {
  return tag == GUMBO_TAG_SVG || tag == GUMBO_TAG_MATH;
}

enum class Next { stop, markup, rawText };

// The index of the '>' ending the tag whose attributes start at `at`, or the end of the
// text; a quoted value (only right after '=') may hold a '>'.
std::size_t tagEnd(std::string_view html, std::size_t at) {
  const std::size_t n = html.size();
  auto skipSpaces = [&] {
    while (at < n && isHtmlSpace(html[at])) ++at;
  };
  for (;;) {
    while (at < n && (isHtmlSpace(html[at]) || html[at] == '/')) ++at;
    if (at >= n || html[at] == '>') return at;
    ++at;  // the name's first character, which may be '='
    while (at < n && !isHtmlSpace(html[at]) && html[at] != '/' && html[at] != '>' &&
           html[at] != '=')
      ++at;
    skipSpaces();
    if (at >= n || html[at] != '=') continue;
    ++at;
    skipSpaces();
    if (at < n && (html[at] == '"' || html[at] == '\'')) {
      const std::size_t close = html.find(html[at], at + 1);
      at = close == npos ? n : close + 1;
    } else {
      while (at < n && !isHtmlSpace(html[at]) && html[at] != '>') ++at;
    }
  }
}

// Where the comment, doctype or processing instruction starting at `at` ends.
std::size_t commentEnd(std::string_view html, std::size_t at) {
  const std::size_t n = html.size();
  if (html.substr(at, 4) == "<!--") {
    const std::size_t body = at + 4;
    if (html.substr(body, 1) == ">") return body + 1;
    if (html.substr(body, 2) == "->") return body + 2;
    const std::size_t dashes = html.find("-->", body);
    const std::size_t bang = html.find("--!>", body);
    if (dashes == npos && bang == npos) return n;
    return dashes < bang ? dashes + 3 : bang + 4;
  }
  const std::size_t close = html.find('>', at);
  return close == npos ? n : close + 1;
}

// Where the raw text after the start tag `name` ends: at its end tag.
std::size_t rawTextEnd(std::string_view html, std::size_t from, GumboTag tag,
                       std::string_view name) {
  if (tag == GUMBO_TAG_PLAINTEXT) return html.size();
  for (std::size_t at = from; (at = html.find("</", at)) != npos; at += 2) {
    const std::size_t after = at + 2 + name.size();
    if (after > html.size() || !sameIgnoringCase(html.substr(at + 2, name.size()), name)) continue;
    if (after == html.size() || isHtmlSpace(html[after]) || html[after] == '/' ||
        html[after] == '>')
      return at;
  }
  return html.size();
}

// Walks the fragment once: onText(text) for the text between tags, onTag(tag, lowercase
// name, closing, selfClosing) for each tag, which answers whether to go on and whether
// the element's content is raw text. Comments, doctypes and processing instructions
// are skipped.
template <typename OnText, typename OnTag>
void scanMarkup(std::string_view html, OnText&& onText, OnTag&& onTag) {
  const std::size_t n = html.size();
  std::size_t at = 0;
  std::size_t textStart = 0;
  std::string name;
  auto textUpTo = [&](std::size_t end, std::size_t next) {
    if (end > textStart) onText(html.substr(textStart, end - textStart));
    at = textStart = next;
  };
  while ((at = html.find('<', at)) != npos) {
    std::size_t next = at + 1;
    const bool closing = next < n && html[next] == '/';
    if (closing) ++next;
    if (next < n && isAsciiAlpha(html[next])) {
      std::size_t nameEnd = next;
      while (nameEnd < n && !isHtmlSpace(html[nameEnd]) && html[nameEnd] != '/' &&
             html[nameEnd] != '>')
        ++nameEnd;
      name.assign(html.substr(next, nameEnd - next));
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      const std::size_t end = tagEnd(html, nameEnd);
      if (end >= n) {  // a tag the text cuts off is no tag
        textUpTo(at, n);
        return;
      }
      textUpTo(at, end + 1);
      const GumboTag tag = tagNamed(name);
      const Next what = onTag(tag, std::string_view(name), closing, html[end - 1] == '/');
      if (what == Next::stop) return;
      if (what == Next::rawText) {
        const std::size_t close = rawTextEnd(html, at, tag, name);
        textUpTo(close, close);
      }
    } else if (!closing && next < n && (html[next] == '!' || html[next] == '?')) {
      textUpTo(at, commentEnd(html, at));
    } else if (closing && next < n) {  // "</>" or a bogus comment
      textUpTo(at, html[next] == '>' ? next + 1 : commentEnd(html, at));
    } else {
      at = next;
    }
  }
  textUpTo(n, n);
}

// The texts as the HTML parser reads text between tags: character references decoded,
// invalid bytes replaced, line ends made one. One parse for them all, each apart from the
// next by a line break element; they hold no tags (a '<' in them is text, and written so),
// so the parser's tree stays flat whatever their number.
std::vector<std::string> decodedTexts(const std::vector<std::string_view>& texts) {
  std::string html = "<p>";
  for (std::string_view text : texts) {
    for (char c : text) {
      if (c == '<')
        html += "&lt;";
      else
        html += c;
    }
    html += "<br>";
  }
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
  std::vector<std::string> decoded(1);
  // html > body > p > the texts and the line breaks.
  const GumboVector& sections = output->root->v.element.children;
  const auto* body = static_cast<const GumboNode*>(sections.data[sections.length - 1]);
  const GumboVector& paragraphs = body->v.element.children;
  if (paragraphs.length > 0) {
    const GumboVector& nodes =
        static_cast<const GumboNode*>(paragraphs.data[0])->v.element.children;
    for (unsigned i = 0; i < nodes.length; ++i) {
      const auto* node = static_cast<const GumboNode*>(nodes.data[i]);
      if (node->type == GUMBO_NODE_ELEMENT)
        decoded.emplace_back();
      else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
        decoded.back() += node->v.text.text;
    }
  }
  gumbo_destroy_output(&options, output);
  decoded.resize(texts.size());
  return decoded;
}

}  // namespace

TagCensus takeTagCensus(std::string_view html, std::size_t maxStartTags, int maxDepth) {
  TagCensus census;
  struct Open {
    GumboTag tag;
    std::string name;  // for elements gumbo does not know
  };
  std::vector<Open> open;
  int foreign = 0;
  auto matches = [](const Open& element, GumboTag tag, std::string_view name) {
    return element.tag == tag && (tag != GUMBO_TAG_UNKNOWN || element.name == name);
  };
  // Closes up to the element the end tag names, where the parser surely does the same;
  // formatting elements above it stay counted, as the parser opens them again.
  auto close = [&](GumboTag tag, std::string_view name) {
    for (std::size_t k = open.size(); k-- > 0;) {
      const Open& element = open[k];
      if (matches(element, tag, name)) {
        auto closed = std::stable_partition(open.begin() + static_cast<long>(k) + 1, open.end(),
                                            [](const Open& e) { return formatting(e.tag); });
        std::rotate(open.begin() + static_cast<long>(k), open.begin() + static_cast<long>(k) + 1,
                    closed);
        closed = std::prev(closed);
        foreign -= static_cast<int>(
            std::count_if(closed, open.end(), [](const Open& e) { return foreignRoot(e.tag); }));
        open.erase(closed, open.end());
        return;
      }
      if (scopeBoundary(element.tag)) return;
      if (special(element.tag) && !blockLevel(tag)) return;
    }
  };
  scanMarkup(
      html, [](std::string_view) {},
      [&](GumboTag tag, std::string_view name, bool closing, bool selfClosing) {
        const bool raw = !closing && foreign == 0 && rawText(tag);
        if (closedBySiblings(tag) || voidElement(tag)) {
          if (!closing && ++census.startTags > maxStartTags) return Next::stop;
          return Next::markup;
        }
        if (closing) {
          close(tag, name);
          return Next::markup;
        }
        if (++census.startTags > maxStartTags) return Next::stop;
        // Inside SVG and MathML "/>" closes their own elements; HTML ones break out.
        if (selfClosing && (foreignRoot(tag) || (foreign > 0 && tag == GUMBO_TAG_UNKNOWN)))
          return Next::markup;
        open.push_back({tag, tag == GUMBO_TAG_UNKNOWN ? std::string(name) : std::string()});
        if (foreignRoot(tag)) ++foreign;
        census.depth = std::max(census.depth, static_cast<int>(open.size()));
        if (census.depth > maxDepth) return Next::stop;
        return raw ? Next::rawText : Next::markup;
      });
  return census;
}

HtmlDocument plainTextDocument(std::string_view html) {
  // The texts and where blocks end, then the texts decoded at once, then the blocks.
  std::vector<std::string_view> texts;
  std::vector<std::size_t> blockEnds;  // the number of texts before each end
  std::string skipped;                 // the element left out with its content, while inside it
  int skippedDepth = 0;
  scanMarkup(
      html,
      [&](std::string_view text) {
        if (skippedDepth == 0) texts.push_back(text);
      },
      [&](GumboTag tag, std::string_view name, bool closing, bool selfClosing) {
        const Next content = !closing && rawText(tag) ? Next::rawText : Next::markup;
        const bool opens = !closing && !voidElement(tag) && !(selfClosing && foreignRoot(tag));
        if (skippedDepth > 0) {
          if (name == skipped) skippedDepth += closing ? -1 : (opens ? 1 : 0);
          return content;
        }
        if (opens && droppedTag(tag)) {
          skipped = name;
          skippedDepth = 1;
        } else if (blockLevel(tag)) {
          blockEnds.push_back(texts.size());
        }
        return content;
      });
  HtmlDocument document;
  document.plainText = true;
  BlockWriter writer(document);
  const std::vector<std::string> decoded = decodedTexts(texts);
  auto nextEnd = blockEnds.begin();
  for (std::size_t i = 0; i <= decoded.size(); ++i) {
    for (; nextEnd != blockEnds.end() && *nextEnd == i; ++nextEnd) writer.endBlock();
    if (i < decoded.size()) writer.text(decoded[i], 0, {}, false);
  }
  writer.endBlock();
  return document;
}

}  // namespace orvane
