/*
 * Tells whether a feed's text is plain or HTML and converts it on demand. readAtomText goes by the
 * element's declared type and, for Atom 0.3, its mode; rssTitle has no such declaration and looks
 * for signs of escaped HTML in the text. Both give a FeedText, whose summary() and html() then
 * turn either form into the one the caller needs.
 */
#include "feeds/feed_text.h"

#include <glib.h>

#include <utility>

#include "feeds/feed_xml_nodes.h"
#include "text/ascii_case.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

enum class Construct { Plain, Html, Xhtml };

// Expects the type in lower case. None means the content is not text, as with "image/png".
std::optional<Construct> constructOf(const std::string& type) {
  if (type.empty() || type == "text" || (type.starts_with("text/") && type != "text/html")) {
    return Construct::Plain;
  }
  if (type == "html" || type == "text/html") return Construct::Html;
  if (type == "xhtml" || type == "application/xhtml+xml") return Construct::Xhtml;
  return std::nullopt;
}

std::size_t skipped(std::string_view text, std::size_t at, bool (*kind)(char)) {
  while (at < text.size() && kind(text[at])) ++at;
  return at;
}

// The GLib tests are macros, so these wrap them in something skipped can take as a function
// pointer.
constexpr auto isAlnum = [](char c) -> bool { return g_ascii_isalnum(c); };
constexpr auto isDigit = [](char c) -> bool { return g_ascii_isdigit(c); };
constexpr auto isHexDigit = [](char c) -> bool { return g_ascii_isxdigit(c); };
constexpr auto isSpace = [](char c) -> bool { return g_ascii_isspace(c); };

// "</name>" or "<br>", "<br/>", at `at`.
bool tagAt(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  bool end = i < text.size() && text[i] == '/';
  if (end) ++i;
  if (i >= text.size() || !g_ascii_isalpha(text[i])) return false;
  std::size_t nameEnd = skipped(text, i, isAlnum);
  bool lineBreak = asciiLower(text.substr(i, nameEnd - i)) == "br";
  i = skipped(text, nameEnd, isSpace);
  if (lineBreak && !end && i < text.size() && text[i] == '/') ++i;
  // A start tag does not count unless it is br: "<b>" is no sign of HTML but "</b>" is, so a title
  // that only mentions a start tag stays plain.
  return (end || lineBreak) && i < text.size() && text[i] == '>';
}

// "&name;", "&#10;" or "&#xA;" at `at`.
bool referenceAt(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  std::size_t start = i;
  if (i < text.size() && text[i] == '#') {
    bool hex = i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
    start = i + (hex ? 2 : 1);
    // The + makes each lambda a function pointer, as ?: needs one common type.
    i = skipped(text, start, hex ? +isHexDigit : +isDigit);
  } else if (i < text.size() && g_ascii_isalpha(text[i])) {
    i = skipped(text, i, isAlnum);
  }
  // i > start asks for at least one character, so "&;" and "&#x;" fail; "AT&T" fails for want of
  // the semicolon.
  return i > start && i < text.size() && text[i] == ';';
}

bool carriesEscapedHtml(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((text[i] == '<' && tagAt(text, i)) || (text[i] == '&' && referenceAt(text, i))) {
      return true;
    }
  }
  return false;
}

std::string base64Decoded(const std::string& text) {
  gsize length = 0;
  g_autofree guchar* bytes = g_base64_decode(trimWhiteSpace(text).c_str(), &length);
  return validUtf8(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

}  // namespace

HtmlSummary FeedText::summary() const {
  if (form == Form::Plain) return {collapseWhiteSpace(value), std::nullopt};
  HtmlSummary summary = summarizeHtml(value);
  summary.text = collapseWhiteSpace(summary.text);
  return summary;
}

std::string FeedText::html() const {
  if (form == Form::Html) return value;
  g_autofree gchar* escaped = g_markup_escape_text(trimWhiteSpace(value).c_str(), -1);
  std::string html;
  // Line breaks are replaced after escaping, or the new tags would be escaped too: "a < b" and "c"
  // on two lines give "a &lt; b<br>c".
  for (const char* c = escaped; *c != '\0'; ++c) {
    if (*c == '\n') {
      html += "<br>";
    } else {
      html += *c;
    }
  }
  return html;
}

std::optional<FeedText> readAtomText(xmlTextReader* reader, Vocabulary atom) {
  auto construct = constructOf(asciiLower(attribute(reader, "type").value_or("")));
  if (!construct) return std::nullopt;
  FeedText::Form form =
      *construct == Construct::Plain ? FeedText::Form::Plain : FeedText::Form::Html;
  if (atom == Vocabulary::Atom03) {
    std::string mode = attribute(reader, "mode").value_or("xml");
    if (mode == "base64") return FeedText{form, base64Decoded(elementText(reader))};
    if (mode == "escaped") return FeedText{form, elementText(reader)};
    // Atom 0.3 writes any markup inline.
    if (form == FeedText::Form::Html) return FeedText{form, elementMarkup(reader, true)};
  }
  // In Atom 1.0 html arrives as escaped text and is read as such below; xhtml is real child
  // elements and has to be written out as markup.
  if (*construct == Construct::Xhtml) return FeedText{form, elementMarkup(reader, true)};
  return FeedText{form, elementText(reader)};
}

FeedText rssTitle(std::string text) {
  bool html = carriesEscapedHtml(text);
  return FeedText{html ? FeedText::Form::Html : FeedText::Form::Plain, std::move(text)};
}

}  // namespace orvane::service
