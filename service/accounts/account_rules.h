// The checks on account fields, with the Italian message of each failure. The
// messages match the ones the program's own forms show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::service {

// Each returns the failure message, or none when the value is acceptable. Texts are
// checked as given; callers trim first where the rule says so.
std::optional<std::string> emailProblem(std::string_view trimmedEmail);
std::optional<std::string> newPasswordProblem(std::string_view password);
std::optional<std::string> displayNameProblem(std::string_view trimmedName);
std::optional<std::string> inviteCodeProblem(std::string_view trimmedCode);

// "HH:MM", two digits each, hour 00–23, minute 00–59.
bool isValidTimeOfDay(std::string_view text);
// An IANA time-zone name known to this system ("Europe/Rome", "UTC").
bool isKnownTimeZone(std::string_view name);

// The form under which an email is stored and looked up.
std::string canonicalEmail(std::string_view email);

}  // namespace orvane::service
