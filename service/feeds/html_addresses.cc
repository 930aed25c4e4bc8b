/*
 * Markup is edited by byte offset and not written back from the parse tree, so the bytes outside a
 * rewritten value stay as they were. The HTML is parsed one piece at a time, and each piece adds
 * Rewrite records whose positions count from the start of the whole text. One pass over the sorted
 * records then copies the untouched stretches and puts the new values between them.
 */
#include "feeds/html_addresses.h"

#include <glib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "feeds/feed_base.h"
#include "feeds/feed_bounds.h"
#include "feeds/parsed_html.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

// An attribute value as written, quotes included, and the one to write instead.
struct Rewrite {
  std::size_t start = 0;
  std::size_t length = 0;
  std::string value;
};

// The parser hands over attribute values with their references decoded, so the address is escaped
// again; otherwise a quote inside it would end the attribute early.
std::string quoted(const std::string& address) {
  g_autofree gchar* escaped = g_markup_escape_text(address.c_str(), -1);
  return std::string("\"") + escaped + "\"";
}

// None means the value stays as written. The tests run on the trimmed text, so a "#notes" with
// spaces before it still counts as a place in the page.
std::optional<std::string> absolute(const char* written, const std::string& base) {
  std::string reference = trimWhiteSpace(written);
  if (reference.empty() || reference.front() == '#' || g_uri_peek_scheme(reference.c_str())) {
    return std::nullopt;
  }
  auto address = resolveAddress(base, reference);
  if (!address || !isWebAddress(*address)) return std::nullopt;
  return address;
}

// The rewrites of one piece of the markup, which starts `offset` bytes into the whole.
void collectRewrites(std::string_view piece, std::size_t offset, const std::string& base,
                     std::vector<Rewrite>& rewrites) {
  ParsedHtml parsed = parseHtml(piece);
  std::vector<const GumboNode*> stack = {parsed->root};
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    // Other node types keep no element data, so the type is tested before v.element is read.
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
      std::string_view name = attribute->name;
      const GumboStringPiece& written = attribute->original_value;
      // Attributes the parser made up point outside the piece.
      bool inPiece = written.length > 0 && written.data >= piece.data() &&
                     written.data + written.length <= piece.data() + piece.size();
      if ((name != "href" && name != "src") || !inPiece) continue;
      if (auto address = absolute(attribute->value, base)) {
        // A value 12 bytes into a piece that starts at 5000 gets start 5012.
        std::size_t start = offset + static_cast<std::size_t>(written.data - piece.data());
        rewrites.push_back({start, written.length, quoted(*address)});
      }
    }
    pushChildren(node, stack);
  }
}

}  // namespace

std::string withAbsoluteAddresses(std::string_view html, const std::string& base) {
  if (html.size() > kMaxContentBytes || html.find('<') == std::string_view::npos) {
    return std::string(html);
  }
  std::vector<Rewrite> rewrites;
  for (std::size_t start = 0; start < html.size();) {
    // The length is at least 1 while any text is left, so the loop always moves on.
    std::size_t length = boundedHtmlLength(html.substr(start));
    collectRewrites(html.substr(start, length), start, base, rewrites);
    start += length;
  }
  // An HTML5 parser moves misplaced elements, so the walk may meet values out of source order,
  // while the copy below needs them ascending.
  std::sort(rewrites.begin(), rewrites.end(),
            [](const Rewrite& a, const Rewrite& b) { return a.start < b.start; });
  std::string result;
  std::size_t copied = 0;
  for (const Rewrite& rewrite : rewrites) {
    // The parser can clone an element, such as an unclosed link, and both copies point at the same
    // source bytes. With a value at 8 of length 6, copied becomes 14, and the second record at 8
    // is skipped.
    if (rewrite.start < copied) continue;
    result.append(html.substr(copied, rewrite.start - copied));
    result += rewrite.value;
    copied = rewrite.start + rewrite.length;
  }
  // Adds the tail after the last rewrite, or the whole text when there was none.
  result.append(html.substr(copied));
  return result;
}

}  // namespace orvane::service
