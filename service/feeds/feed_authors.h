// The name of an item's author as RSS writes it: an address with the name after it in
// brackets, "jane@example.com (Jane Roe)", or before it, "Jane Roe <jane@example.com>".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

// The name; the text as written when it names no one else; none when it is empty.
std::optional<std::string> authorName(std::string_view text);

}  // namespace orvane::service
