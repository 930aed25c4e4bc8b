// Unicode text rules shared by the sources records and every editor of tags and
// addresses: white space is Unicode white space, lengths count UTF-16 code units, and
// case is compared through full Unicode lower-casing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// The text without Unicode white space at both ends.
std::string trimWhiteSpace(std::string_view text);

// Trimmed, with every inner run of white space replaced by one space.
std::string collapseWhiteSpace(std::string_view text);

// The number of UTF-16 code units of the text.
std::size_t utf16Length(std::string_view text);

// The full Unicode lower-case form of the text.
std::string lowerCaseForm(std::string_view text);

// Whether `a` sorts before `b` by UTF-16 code units.
bool utf16Less(std::string_view a, std::string_view b);

}  // namespace orvane
