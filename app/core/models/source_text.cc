/*
 * Trims, measures, lower-cases and orders text through GLib. Each function first passes its input
 * through validUtf8, directly or by way of toUtf16, so the character loops can step without
 * checking for broken sequences.
 */
#include "core/models/source_text.h"

#include <glib.h>

#include <algorithm>

namespace orvane {

namespace {

// GLib's functions expect valid UTF-8; anything else is repaired first.
std::string validUtf8(std::string_view text) {
  // With a length given, an embedded NUL also counts as invalid and is replaced, so the loop in
  // collapseWhiteSpace that stops at NUL reaches the real end.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return std::string(text);
  }
  g_autofree gchar* repaired = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return repaired;
}

std::u16string toUtf16(std::string_view text) {
  std::string valid = validUtf8(text);
  glong length = 0;
  g_autofree gunichar2* units =
      g_utf8_to_utf16(valid.data(), static_cast<glong>(valid.size()), nullptr, &length, nullptr);
  if (units == nullptr) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
}

}  // namespace

std::string trimWhiteSpace(std::string_view text) {
  std::string valid = validUtf8(text);
  const char* begin = valid.c_str();
  const char* end = begin + valid.size();
  while (begin < end && g_unichar_isspace(g_utf8_get_char(begin))) {
    begin = g_utf8_next_char(begin);
  }
  while (end > begin) {
    // Steps back a whole character, since the last byte may be the tail of a longer one.
    const char* last = g_utf8_find_prev_char(begin, end);
    if (last == nullptr || !g_unichar_isspace(g_utf8_get_char(last))) break;
    end = last;
  }
  return std::string(begin, end);
}

std::string collapseWhiteSpace(std::string_view text) {
  std::string valid = validUtf8(text);
  std::string result;
  bool pendingSpace = false;
  for (const char* at = valid.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
    gunichar character = g_utf8_get_char(at);
    if (g_unichar_isspace(character)) {
      // Stays false while the result is empty, which drops leading space; trailing space is
      // dropped because no character follows to write it. " a  b " gives "a b".
      pendingSpace = !result.empty();
      continue;
    }
    if (pendingSpace) result += ' ';
    pendingSpace = false;
    result.append(at, static_cast<std::size_t>(g_utf8_next_char(at) - at));
  }
  return result;
}

// A character beyond U+FFFF counts as two.
std::size_t utf16Length(std::string_view text) {
  return toUtf16(text).size();
}

std::string lowerCaseForm(std::string_view text) {
  std::string valid = validUtf8(text);
  g_autofree gchar* lower = g_utf8_strdown(valid.data(), static_cast<gssize>(valid.size()));
  return lower;
}

// Differs from byte order beyond U+FFFF: U+1F600 starts with unit D83D and sorts before U+FF01.
bool utf16Less(std::string_view a, std::string_view b) {
  std::u16string left = toUtf16(a);
  std::u16string right = toUtf16(b);
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

}  // namespace orvane
