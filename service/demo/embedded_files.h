// The files of service/data, built into the program (see cmake/embed_files.cmake).
#pragma once

#include <string_view>
#include <vector>

namespace orvane::service {

struct EmbeddedFile {
  std::string_view name;  // "sources.json"
  std::string_view text;
};

// In name order.
const std::vector<EmbeddedFile>& embeddedDataFiles();

}  // namespace orvane::service
