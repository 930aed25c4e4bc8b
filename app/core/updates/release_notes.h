// The one-line summary of a release's notes (light Markdown) shown on the update card.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The first line that still has text once heading marks, bullets, list numbers, link
// targets and emphasis marks are gone and that is not a rule line; none when no line
// qualifies.
std::optional<std::string> firstUsefulLine(std::string_view notes);

}  // namespace orvane
