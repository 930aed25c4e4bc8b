/*
 * Wraps GLib's UTF-8 and ASCII character functions for string views, passing explicit lengths
 * because a view need not end in a null byte.
 */
#include "text/text_rules.h"

#include <glib.h>

namespace orvane::service {

std::string trimmed(std::string_view text) {
  // The character functions below need valid UTF-8, so other bytes come back untrimmed.
  if (!isValidUtf8(text)) return std::string(text);
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && g_unichar_isspace(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    // Steps back a whole character, so a multi-byte space such as U+3000 is removed in one piece.
    const char* previous = g_utf8_find_prev_char(begin, end);
    if (previous == nullptr || !g_unichar_isspace(g_utf8_get_char(previous))) break;
    end = previous;
  }
  return std::string(begin, end);
}

std::string asciiLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = g_ascii_tolower(c);
  return result;
}

std::string lowerCase(std::string_view text) {
  // The returned string copies the buffer before g_autofree releases it.
  g_autofree gchar* lower = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  return lower;
}

bool containsWhiteSpace(std::string_view text) {
  const char* end = text.data() + text.size();
  for (const char* at = text.data(); at < end; at = g_utf8_next_char(at)) {
    if (g_unichar_isspace(g_utf8_get_char(at))) return true;
  }
  return false;
}

std::string asciiUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = g_ascii_toupper(c);
  return result;
}

bool isValidUtf8(std::string_view text) {
  // With an explicit length, an embedded null byte also makes the text invalid.
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

std::size_t utf16Length(std::string_view text) {
  std::size_t length = 0;
  const char* end = text.data() + text.size();
  for (const char* p = text.data(); p < end; p = g_utf8_next_char(p)) {
    // Characters above U+FFFF take a surrogate pair: "a😀" gives 1 + 2 = 3.
    length += g_utf8_get_char(p) > 0xFFFF ? 2 : 1;
  }
  return length;
}

}  // namespace orvane::service
