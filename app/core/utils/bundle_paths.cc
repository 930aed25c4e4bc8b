/*
 * Derives the bundle's folders from the link to the running executable.
 */
#include "core/utils/bundle_paths.h"

#include <system_error>

namespace orvane {

std::filesystem::path bundleDirectory() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable.parent_path();
}

std::filesystem::path bundleDataDirectory() {
  auto directory = bundleDirectory();
  // An empty folder stays empty, so no relative "data" path results.
  return directory.empty() ? directory : directory / "data";
}

}  // namespace orvane
