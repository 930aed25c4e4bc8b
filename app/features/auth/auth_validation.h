// The rules of the sign-in and registration fields. Each check gives the Italian
// message shown under the field, or none when the text is accepted. Lengths are counted
// in UTF-16 code units.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/field_limits.h"

namespace orvane {

// On the trimmed text: empty, or without both "@" and ".".
std::optional<std::string> emailError(std::string_view text);
// Not trimmed: a single blank is a password.
std::optional<std::string> passwordError(std::string_view text);
std::optional<std::string> inviteCodeError(std::string_view text);
std::optional<std::string> displayNameError(std::string_view text);
// On the text as typed.
std::optional<std::string> newPasswordError(std::string_view text);

}  // namespace orvane
