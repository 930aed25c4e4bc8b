// The walk over a UTF-8 text that the text rules share: character by character, each
// invalid byte read as one U+FFFD.
#pragma once

#include <glib.h>

#include <cstddef>
#include <string_view>

namespace orvane {

struct Utf8Character {
  char32_t value = 0;
  std::size_t bytes = 1;
};

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The character that starts at byte `at` of the text.
inline Utf8Character utf8CharacterAt(std::string_view text, std::size_t at) {
  const char* start = text.data() + at;
  auto value = g_utf8_get_char_validated(start, static_cast<gssize>(text.size() - at));
  if (value == static_cast<gunichar>(-1) || value == static_cast<gunichar>(-2)) {
    return {kReplacementCharacter, 1};
  }
  auto bytes = static_cast<std::size_t>(g_utf8_next_char(start) - start);
  return {value, bytes};
}

// Calls `visit(character, offset)` for each character of the text in order.
template <typename Visit>
void forEachUtf8Character(std::string_view text, Visit visit) {
  for (std::size_t at = 0; at < text.size();) {
    Utf8Character character = utf8CharacterAt(text, at);
    visit(character, at);
    at += character.bytes;
  }
}

// The number of UTF-16 code units of one character.
inline std::size_t utf16Units(char32_t character) {
  return character > 0xFFFF ? 2 : 1;
}

}  // namespace orvane
