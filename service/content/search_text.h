// What a user types into search, as an FTS5 query: the words (runs of letters and
// digits) each quoted and matched as a prefix, all of them required; a word found
// whole weighs more than one found as the start of a longer word. Operators,
// quotes and column filters in the text are only separators, so no input can make
// the query malformed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

// None when the text holds no word.
std::optional<std::string> ftsQuery(std::string_view text);

}  // namespace orvane::service
