/*
 * Trimming, collapsing, counting and cutting walk the text with forEachUtf8Character, which hands
 * a callback each character and its byte offset. The kept parts are copied from the original bytes
 * by those offsets, so no character is split. Validation, repair and lower-casing go to GLib
 * instead.
 */
#include "text/unicode_text.h"

#include <glib.h>

#include <algorithm>

#include "text/utf8_characters.h"

namespace orvane {

namespace {

std::u16string toUtf16(std::string_view text) {
  std::u16string units;
  forEachUtf8Character(text, [&units](Utf8Character character, std::size_t) {
    char32_t value = character.value;
    if (value > 0xFFFF) {
      // A surrogate pair: U+1F600 leaves 0xF600, whose top bits give 0xD83D and whose low ten bits
      // give 0xDE00.
      value -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (value >> 10));
      units += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    } else {
      units += static_cast<char16_t>(value);
    }
  });
  return units;
}

}  // namespace

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

std::string trimWhiteSpace(std::string_view text) {
  // The range starts inverted, so a text that is empty or all white space never gets begin below
  // end and yields the empty string.
  std::size_t begin = text.size();
  std::size_t end = 0;
  forEachUtf8Character(text, [&](Utf8Character character, std::size_t at) {
    if (isWhiteSpace(character.value)) return;
    begin = std::min(begin, at);
    end = at + character.bytes;
  });
  return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string collapseWhiteSpace(std::string_view text) {
  std::string result;
  bool pendingSpace = false;
  forEachUtf8Character(text, [&](Utf8Character character, std::size_t at) {
    if (isWhiteSpace(character.value)) {
      // A space is owed only once something has been written, which drops leading white space; at
      // the end of the text it stays owed and is never written.
      pendingSpace = !result.empty();
      return;
    }
    if (pendingSpace) result += ' ';
    pendingSpace = false;
    result.append(text.substr(at, character.bytes));
  });
  return result;
}

bool containsWhiteSpace(std::string_view text) {
  bool found = false;
  forEachUtf8Character(text, [&found](Utf8Character character, std::size_t) {
    found = found || isWhiteSpace(character.value);
  });
  return found;
}

bool isValidUtf8(std::string_view text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

std::string validUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  g_autofree gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return valid;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t length = 0;
  forEachUtf8Character(text, [&length](Utf8Character character, std::size_t) {
    length += utf16Units(character.value);
  });
  return length;
}

std::string capLength(std::string_view text, std::size_t maxLength) {
  if (utf16Length(text) <= maxLength) return std::string(text);
  std::size_t kept = 0;  // bytes
  std::size_t length = 0;
  forEachUtf8Character(text, [&](Utf8Character character, std::size_t at) {
    length += utf16Units(character.value);
    // With maxLength 4, "abcde" becomes "abc…". A two-unit character that would bring the length
    // to 4 is left out whole, so the result can be shorter than the cap.
    if (length < maxLength) kept = at + character.bytes;  // one unit stays for the "…"
  });
  return maxLength == 0 ? std::string() : std::string(text.substr(0, kept)) + "…";
}

std::string lowerCaseForm(std::string_view text) {
  // g_utf8_strdown requires valid UTF-8, so the repair has to come first.
  g_autofree gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  g_autofree gchar* lower = g_utf8_strdown(valid, -1);
  return lower;
}

// This differs from UTF-8 byte order: U+1F600 sorts before U+FF5E, because its first unit 0xD83D
// is the smaller.
bool utf16Less(std::string_view a, std::string_view b) {
  return toUtf16(a) < toUtf16(b);
}

}  // namespace orvane
