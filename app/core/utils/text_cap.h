// Texts that come from the service (error messages above all) can be of any length;
// laying out a very long one freezes the window. They are cut before they reach a label.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::size_t kShownTextMaxCharacters = 500;

// `text` when it has at most `maxCharacters` characters; otherwise its first
// `maxCharacters` characters (never half a UTF-8 sequence) followed by "…". Invalid
// UTF-8 is mended first.
std::string capText(std::string_view text, std::size_t maxCharacters = kShownTextMaxCharacters);

}  // namespace orvane
