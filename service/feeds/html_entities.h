// The named character references of HTML 4 (the 252 that feeds write without declaring
// them), for reading documents that use them as if XML knew them.
#pragma once

#include <optional>
#include <string_view>

namespace orvane::service {

// The character `&name;` stands for, by its case-sensitive name.
std::optional<char32_t> htmlEntityCharacter(std::string_view name);

}  // namespace orvane::service
