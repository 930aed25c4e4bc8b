// The Unicode text rules shared by the program and the service: what white space is,
// how lengths are counted (UTF-16 code units, as the limits of field_limits.h are) and
// how case is compared.
//
// Bytes that are not valid UTF-8 are never white space; trimming and collapsing keep
// them as they are, and each counts as one character (the U+FFFD it would be shown as).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// White space: the characters of Unicode's White_Space property (U+0009-U+000D, U+0020,
// U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000) and
// U+FEFF, the byte-order mark, which pasted text often carries invisibly.
bool isWhiteSpace(char32_t character);

// The text without white space at both ends.
std::string trimWhiteSpace(std::string_view text);

// Trimmed, with every inner run of white space replaced by one space.
std::string collapseWhiteSpace(std::string_view text);

bool containsWhiteSpace(std::string_view text);

bool isValidUtf8(std::string_view text);

// The text with each invalid byte sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// The number of UTF-16 code units of the text: characters beyond the basic plane count
// two, every other character (and every invalid byte) one.
std::size_t utf16Length(std::string_view text);

// The text when its utf16Length is at most `maxLength`; otherwise its leading whole
// characters followed by "…", as many as fit in `maxLength` with it.
std::string capLength(std::string_view text, std::size_t maxLength);

// The full Unicode lower-case form of the text (invalid bytes become U+FFFD).
std::string lowerCaseForm(std::string_view text);

// Whether `a` sorts before `b` by UTF-16 code units.
bool utf16Less(std::string_view a, std::string_view b);

}  // namespace orvane
