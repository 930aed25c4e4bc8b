/*
 * Turns a feed's raw bytes into UTF-8 text holding just the characters XML 1.0 allows, in two
 * separate steps. documentEncoding finds the encoding a document names for itself; the caller then
 * passes that name, or another, to decodedFeedText, which reads UTF-8 by hand and gives other
 * encodings to iconv. Both routes filter through isXmlCharacter but treat bad bytes differently:
 * the UTF-8 route rereads each as windows-1252, the iconv route puts U+FFFD in its place. No state
 * is kept between calls.
 */
#include "feeds/feed_text_decoding.h"

#include <glib.h>

#include <cerrno>

#include "text/ascii_case.h"
#include "text/utf8_characters.h"

namespace orvane::service {

namespace {

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  // substr shortens the piece at the end of the text, so a text too short simply compares unequal;
  // `at` must not exceed text.size(), or substr throws.
  return text.substr(at, prefix.size()) == prefix;
}

bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of `encoding="…"` in the declaration's pseudo-attributes.
std::optional<std::string> encodingOf(std::string_view declaration) {
  std::size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return std::nullopt;
  // Skips the eight letters of "encoding"; white space may stand on either side of the "=".
  std::size_t at = name + 8;
  while (at < declaration.size() && isXmlSpace(declaration[at])) ++at;
  if (at >= declaration.size() || declaration[at] != '=') return std::nullopt;
  ++at;
  while (at < declaration.size() && isXmlSpace(declaration[at])) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) {
    return std::nullopt;
  }
  std::size_t end = declaration.find(declaration[at], at + 1);
  // An empty value counts as no encoding named, like a missing closing quote.
  if (end == std::string_view::npos || end == at + 1) return std::nullopt;
  return std::string(declaration.substr(at + 1, end - at - 1));
}

void appendUtf8(std::string& text, char32_t character) {
  // g_unichar_to_utf8 writes up to six bytes and no terminator, so its result is the length to
  // append.
  char bytes[6];
  text.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(character, bytes)));
}

// A byte that starts no UTF-8 character; GLib reads a NUL byte so too.
bool isInvalid(Utf8Character character) {
  // A U+FFFD really written in the text takes three bytes, so the width of one tells a bad byte
  // from it.
  return character.value == kReplacementCharacter && character.bytes == 1;
}

// Valid UTF-8 in (NUL bytes aside), the characters XML allows out.
std::string xmlCharactersOnly(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  forEachUtf8Character(text, [&](Utf8Character character, std::size_t at) {
    if (!isInvalid(character) && isXmlCharacter(character.value)) {
      kept.append(text.substr(at, character.bytes));
    }
  });
  return kept;
}

std::string fromUtf8(std::string_view bytes) {
  if (startsWith(bytes, 0, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t at = 0; at < bytes.size();) {
    Utf8Character character = utf8CharacterAt(bytes, at);
    // A lone 0xE9 comes out as U+00E9, two bytes in UTF-8. A NUL byte also lands in the second
    // branch, maps to 0 and is dropped, as XML does not allow it.
    if (!isInvalid(character)) {
      if (isXmlCharacter(character.value)) text.append(bytes.substr(at, character.bytes));
    } else if (char32_t read = windows1252Character(static_cast<unsigned char>(bytes[at]));
               isXmlCharacter(read)) {
      appendUtf8(text, read);
    }
    at += character.bytes;
  }
  return text;
}

// Latin-1 as the web reads it: its C1 range holds windows-1252's printable characters. ASCII
// is read as UTF-8, its superset, which is what such documents turn out to hold.
std::string iconvName(std::string_view encoding) {
  std::string name = asciiLower(encoding);
  for (const char* latin1 : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1"}) {
    if (name == latin1) return "windows-1252";
  }
  return name == "us-ascii" || name == "ascii" ? "utf-8" : name;
}

}  // namespace

std::optional<std::string> documentEncoding(std::string_view bytes) {
  if (startsWith(bytes, 0, "\xEF\xBB\xBF")) return "UTF-8";
  if (startsWith(bytes, 0, "\xFF\xFE")) return "UTF-16LE";
  if (startsWith(bytes, 0, "\xFE\xFF")) return "UTF-16BE";
  std::size_t at = 0;
  // Each round passes one white space byte or one whole comment, or returns, so the loop ends;
  // anything else before the declaration means no encoding is named.
  while (at < bytes.size()) {
    if (isXmlSpace(bytes[at])) {
      ++at;
    } else if (startsWith(bytes, at, "<!--")) {
      std::size_t end = bytes.find("-->", at + 4);
      if (end == std::string_view::npos) return std::nullopt;
      at = end + 3;
    } else if (startsWith(bytes, at, "<?xml") && at + 5 < bytes.size() &&
               isXmlSpace(bytes[at + 5])) {
      // The white space required after "<?xml" keeps out other instructions such as
      // "<?xml-stylesheet".
      std::size_t end = bytes.find("?>", at);
      if (end == std::string_view::npos) return std::nullopt;
      auto declared = encodingOf(bytes.substr(at, end - at));
      // A declaration read byte by byte as ASCII is in no 16- or 32-bit encoding, whatever
      // it says; libxml2 reads such documents as UTF-8 too.
      std::string name = asciiLower(declared.value_or(""));
      if (name.starts_with("utf-16") || name.starts_with("utf-32") || name.starts_with("ucs")) {
        return "UTF-8";
      }
      return declared;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string decodedFeedText(std::string_view bytes, std::string_view encoding) {
  std::string name = iconvName(encoding);
  // iconvName has lowercased the name, so these comparisons hold for any ASCII case.
  if (name.empty() || name == "utf-8" || name == "utf8") return fromUtf8(bytes);
  // A byte-order mark that named the encoding is not text; iconv's "UTF-16" reads its own.
  if ((name == "utf-16le" && startsWith(bytes, 0, "\xFF\xFE")) ||
      (name == "utf-16be" && startsWith(bytes, 0, "\xFE\xFF"))) {
    bytes.remove_prefix(2);
  }
  GIConv converter = g_iconv_open("UTF-8", name.c_str());
  if (converter == reinterpret_cast<GIConv>(-1)) return fromUtf8(bytes);
  std::string text;
  text.reserve(bytes.size() * 2);
  auto* in = const_cast<gchar*>(bytes.data());
  gsize inLeft = bytes.size();
  char buffer[16 * 1024];
  // g_iconv moves `in` and `inLeft` past what it converted, so each round resumes where the last
  // one stopped.
  while (inLeft > 0) {
    gchar* out = buffer;
    gsize outLeft = sizeof buffer;
    gsize converted = g_iconv(converter, &in, &inLeft, &out, &outLeft);
    // Saved at once, since the append below may allocate and change errno.
    int failure = errno;
    text.append(buffer, static_cast<std::size_t>(out - buffer));
    // E2BIG only means the buffer is full: its content is already appended, and the next round
    // starts with an empty one.
    if (converted != static_cast<gsize>(-1) || failure == E2BIG) continue;
    text += "\uFFFD";
    if (failure != EILSEQ) break;  // cut in the middle of a character
    // Passing over a single byte lets the converter pick up again at the next one; without it the
    // same byte would fail forever.
    ++in;
    --inLeft;
  }
  g_iconv_close(converter);
  // A byte-order mark that survived conversion is three bytes in UTF-8.
  if (startsWith(text, 0, "\uFEFF")) text.erase(0, 3);
  // Filtered after conversion, because a valid character in the source encoding, such as a control
  // character, may still be forbidden in XML.
  return xmlCharactersOnly(text);
}

bool isXmlCharacter(char32_t character) {
  // Leaves out the surrogates, U+FFFE, U+FFFF and the control characters below U+0020 other than
  // tab, line feed and carriage return.
  return character == 0x9 || character == 0xA || character == 0xD ||
         (character >= 0x20 && character <= 0xD7FF) ||
         (character >= 0xE000 && character <= 0xFFFD) ||
         (character >= 0x10000 && character <= 0x10FFFF);
}

char32_t windows1252Character(unsigned char byte) {
  static constexpr char32_t kC1[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  // Byte 0x93 takes entry 19, U+201C; bytes outside 0x80 to 0x9F have the same number in Unicode.
  if (byte >= 0x80 && byte < 0xA0) return kC1[byte - 0x80];
  return byte;
}

}  // namespace orvane::service
