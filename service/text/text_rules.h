// Small text operations shared by the validators: trimming, case folding, lengths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::service {

// The text without leading and trailing white space (Unicode white space included).
std::string trimmed(std::string_view text);

// The text with ASCII letters in lower case; other bytes are kept.
std::string asciiLower(std::string_view text);

// The text with ASCII letters in upper case; other bytes are kept.
std::string asciiUpper(std::string_view text);

// Valid UTF-8 text in full Unicode lower case.
std::string lowerCase(std::string_view text);

// Whether valid UTF-8 text holds any Unicode white space.
bool containsWhiteSpace(std::string_view text);

// Whether the bytes are valid UTF-8.
bool isValidUtf8(std::string_view text);

// Length in UTF-16 code units of valid UTF-8 text (characters beyond the basic
// plane count twice).
std::size_t utf16Length(std::string_view text);

}  // namespace orvane::service
