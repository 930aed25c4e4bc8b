// The installed application's version, from the bundle's "data/version" file.
#pragma once

#include <filesystem>
#include <string>

#include "core/async/task.h"

namespace orvane {

// The version text ("1.8.0"); the empty string, after the diagnostic line
// "Orvane: versione non leggibile: <error>", when the file cannot be read.
Task<std::string> readInstalledVersion(std::filesystem::path file);

}  // namespace orvane
