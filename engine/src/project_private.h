// What the view needs from its project.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {

const std::vector<std::string>& projectEntryArguments(EngineProject* project);

// "<folder of the running executable>/lib/libapp.so" (empty when unknown).
std::filesystem::path projectApplicationLibrary();

}  // namespace engine
