// A fresh temporary folder, removed with everything in it at the end of its scope, and
// reading back the files tests wrote.
#pragma once

#include <filesystem>
#include <string>

namespace orvane::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& child) const {
    return path_ / child;
  }

 private:
  std::filesystem::path path_;
};

// Reads a whole file (empty when missing).
std::string readFile(const std::filesystem::path& path);

}  // namespace orvane::testing
