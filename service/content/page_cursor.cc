/*
 * Turns a place in a list into short text and back. Writing joins a tag letter and decimal
 * numbers, such as "k:1700:42" or "o:20", and encodes the result. Reading decodes, splits out the
 * numbers, then writes the cursor anew and compares it with what was given, so each place has a
 * single accepted spelling. The tag keeps a cursor of one kind from being read as the other.
 * Refused text gives an empty optional, and the caller chooses the error.
 */
#include "content/page_cursor.h"

#include <glib.h>

#include <charconv>
#include <vector>

namespace orvane::service {

namespace {

// The longest keyset cursor that parses has two 19-digit numbers: 41 bytes, hence 55 characters.
// The limit is tested before any decoding work is done.
constexpr std::size_t kMaxCursorLength = 128;

std::string base64Url(std::string_view bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// The decoded text, only when the cursor is exactly what base64Url would give for it.
std::optional<std::string> fromBase64Url(std::string_view cursor) {
  if (cursor.empty() || cursor.size() > kMaxCursorLength) return std::nullopt;
  std::string text(cursor);
  for (char& c : text) {
    if (c == '-') {
      c = '+';
    } else if (c == '_') {
      c = '/';
    } else if (!g_ascii_isalnum(c)) {
      return std::nullopt;
    }
  }
  while (text.size() % 4 != 0) text.push_back('=');
  gsize length = 0;
  guchar* decoded = g_base64_decode(text.c_str(), &length);
  std::string bytes(reinterpret_cast<const char*>(decoded), length);
  g_free(decoded);
  // Different texts can decode to the same bytes: "QQ" and "QR" both give "A", but only "QQ" is
  // what encoding "A" yields.
  if (base64Url(bytes) != cursor) return std::nullopt;
  return bytes;
}

// The numbers of "<tag>:<n>[:<n>…]": exactly `count` non-negative integers.
std::optional<std::vector<std::int64_t>> numbers(std::string_view text, char tag,
                                                 std::size_t count) {
  if (text.size() < 2 || text[0] != tag || text[1] != ':') return std::nullopt;
  std::vector<std::int64_t> values;
  std::size_t start = 2;
  while (values.size() < count) {
    if (start > text.size()) return std::nullopt;
    std::size_t end = text.find(':', start);
    if (end == std::string_view::npos) end = text.size();
    std::int64_t value = 0;
    auto [stop, error] = std::from_chars(text.data() + start, text.data() + end, value);
    if (error != std::errc() || stop != text.data() + end || value < 0) return std::nullopt;
    values.push_back(value);
    start = end + 1;
  }
  // After the last number `start` is one past its end. For "o:20" it is 5, the size plus one; for
  // "o:20:1" it is also 5 but the size is 6, so the surplus number is refused.
  if (start != text.size() + 1) return std::nullopt;
  return values;
}

}  // namespace

std::string keysetCursor(const Keyset& last) {
  return base64Url("k:" + std::to_string(last.position) + ":" + std::to_string(last.id));
}

std::optional<Keyset> parseKeysetCursor(std::string_view cursor) {
  auto text = fromBase64Url(cursor);
  if (!text) return std::nullopt;
  auto values = numbers(*text, 'k', 2);
  if (!values) return std::nullopt;
  Keyset keyset{(*values)[0], (*values)[1]};
  // Numbers written otherwise ("-0", "007") read the same but are not a cursor of ours.
  if (keysetCursor(keyset) != cursor) return std::nullopt;
  return keyset;
}

std::string offsetCursor(std::int64_t offset) {
  return base64Url("o:" + std::to_string(offset));
}

std::optional<std::int64_t> parseOffsetCursor(std::string_view cursor) {
  auto text = fromBase64Url(cursor);
  if (!text) return std::nullopt;
  auto values = numbers(*text, 'o', 1);
  if (!values || offsetCursor((*values)[0]) != cursor) return std::nullopt;
  return (*values)[0];
}

}  // namespace orvane::service
