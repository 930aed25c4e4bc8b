// A feed's bytes as the UTF-8 text XML may hold, for reading a document again when libxml2
// refused it: the encoding it names, else the one the HTTP answer names, else UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

// The encoding the document names for itself: its byte-order mark's, else its XML
// declaration's (also when comments or white space come before it).
std::optional<std::string> documentEncoding(std::string_view bytes);

// The bytes read in `encoding` ("" or an unknown name: UTF-8), without a byte-order mark and
// without the characters XML forbids. Where the bytes are not valid in the encoding, a byte
// becomes its windows-1252 character in UTF-8 (a lone Latin-1 byte among UTF-8 is the common
// mix-up) and U+FFFD in any other encoding.
std::string decodedFeedText(std::string_view bytes, std::string_view encoding);

// Whether XML 1.0 allows the character in a document.
bool isXmlCharacter(char32_t character);

// The character of a windows-1252 byte (U+FFFD for the five it leaves undefined).
char32_t windows1252Character(unsigned char byte);

}  // namespace orvane::service
