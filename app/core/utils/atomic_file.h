// Files replaced as a whole: the new contents go to a private temporary file that is then
// renamed over the old one, so a reader finds the old contents or the new, never a mix.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Writes `contents` to `path` (mode 0600, its folder made when missing); the failure's
// message, or none when the file was written.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view contents);

}  // namespace orvane
