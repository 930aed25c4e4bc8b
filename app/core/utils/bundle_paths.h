// Locations inside the relocatable bundle, found from the running executable.
#pragma once

#include <filesystem>

namespace orvane {

// The folder of the running executable (empty when /proc/self/exe does not resolve).
std::filesystem::path bundleDirectory();

// "<bundle>/data": icons, version, assets.
std::filesystem::path bundleDataDirectory();

}  // namespace orvane
