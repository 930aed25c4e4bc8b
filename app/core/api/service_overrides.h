// The development overrides of the service's addresses, read from the environment:
// ORVANE_API_BASE_URL (the service's base address) and ORVANE_UPDATE_HOST (the update
// host, a host name or an address). Each must be https, or plain http on a loopback
// host. One that is refused stops the program: a user who named a service is never
// sent to another one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr const char* kApiBaseUrlVariable = "ORVANE_API_BASE_URL";
inline constexpr const char* kUpdateHostVariable = "ORVANE_UPDATE_HOST";

// Why `url` may not be used as an override, or none when it may.
std::optional<std::string> urlOverrideRefusal(std::string_view url);
// The same for an update host, given as a host name (meaning https) or as an address.
std::optional<std::string> hostOverrideRefusal(std::string_view host);

// The line that explains why an override in the environment is refused, or none when
// every override given may be used. Checked once at start.
std::optional<std::string> refusedEnvironmentOverride();

}  // namespace orvane
