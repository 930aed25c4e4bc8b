// The "In breve" summary of an article, taken from its own text: the two or three
// sentences most central to it (TextRank over the sentences' term vectors), in the order
// the article has them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

// The longest summary, in UTF-16 code units.
inline constexpr std::size_t kMaxSummaryLength = 600;

// None when the text is too short to summarise (fewer than four sentences or eighty
// words). `text` is plain text, with a line break after each paragraph or heading.
std::optional<std::string> summarise(std::string_view text);

}  // namespace orvane::service
