// A text cut into its sentences: at ".", "!" or "?" followed by a space and a capital
// letter, a digit or an opening quote, except after an initial or a usual abbreviation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::service {

std::vector<std::string> splitSentences(std::string_view text);

}  // namespace orvane::service
