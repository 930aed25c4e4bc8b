// The application's resource: its stylesheets and icons, compiled into the program at
// build time (glib-compile-resources), so nothing is looked up on disk.
//   <prefix>/core/ui/core.css                   the core stylesheet
//   <prefix>/features/<name>/<name>.css         a feature's own stylesheet
//   <prefix>/icons/scalable/actions/<icon>.svg  the symbolic icons of core/ui/icons.h
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr const char* kResourcePrefix = "/it/orvane/orvane";

// The full resource path of `path` (below kResourcePrefix).
std::string appResourcePath(std::string_view path);

// Makes the resource known to GIO; later calls do nothing.
void registerAppResources();

// The text of the resource at `path` (below kResourcePrefix), empty when there is none.
std::string appResourceText(const std::string& path);

// The names of the entries of the resource folder `path` (below kResourcePrefix), sorted;
// sub-folders end with "/".
std::vector<std::string> appResourceChildren(const std::string& path);

}  // namespace orvane
