// Release versions as three dot-separated numbers, and their order. Used for every
// comparison of the self-update: the manifest's minimum version, the offered release,
// the ignored version.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

using Semver = std::array<std::uint64_t, 3>;

// Major, minor and patch of `text`: trimmed, one leading "v" or "V" dropped, a build or
// pre-release suffix (from the first "+" or "-") ignored; none unless exactly three
// non-negative integers remain.
std::optional<Semver> parseSemver(std::string_view text);

// True when both texts read as versions and `candidate` is strictly greater.
bool isNewer(std::string_view candidate, std::string_view current);

// Whether `text` is exactly three dot-separated decimal numbers ("1.8.0"), nothing else.
bool isPlainVersion(std::string_view text);

// `text` without the white space around it.
std::string_view trimmed(std::string_view text);

}  // namespace orvane
