// Case changes for texts whose case is ASCII by definition (schemes, host names, HTTP
// methods, invitation codes); every other byte is kept.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

}  // namespace orvane
