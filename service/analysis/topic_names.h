// How a topic found in a text is named: its label as the reader sees it and its slug,
// the identifier that the same topic has in every article.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::service {

// In UTF-16 code units for the label, in bytes for the slug.
inline constexpr std::size_t kMaxTopicLabelLength = 60;
inline constexpr std::size_t kMaxTopicSlugLength = 60;

// White space collapsed, the first letter a capital ("siccità" -> "Siccità"; "iPhone"
// and "BCE" stay as written), cut at a word when longer than kMaxTopicLabelLength.
std::string topicLabel(std::string_view text);

// Lower case, accents folded, every run of other characters than letters and digits one
// "-", none at either end ("Qualità dell'aria" -> "qualita-dell-aria"); cut at a "-"
// when longer than kMaxTopicSlugLength.
std::string topicSlug(std::string_view label);

}  // namespace orvane::service
