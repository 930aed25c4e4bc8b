// Small files read whole (preferences, the last user's record): never more than a bound is
// read, so a huge file in their place costs nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvane {

// A file that exists but cannot be read.
struct SmallFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A file that holds more than its bound.
struct SmallFileTooLarge : SmallFileError {
  using SmallFileError::SmallFileError;
};

// The contents of `path`; none when there is no such file. Raises SmallFileTooLarge when it
// is larger than `maxBytes`, SmallFileError when it cannot be read. Blocks: call it off the main
// loop.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace orvane
