// The body sink that writes a downloaded package to its file: each chunk is appended on
// the installer's file thread and fed to a running SHA-256, so the package never sits in
// memory whole. A body longer than the release's size stops at once.
#pragma once

#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/api/http_types.h"
#include "core/async/worker.h"

namespace orvane {

class PackageFile : public HttpBodySink {
 public:
  using Progress = std::function<void(double fraction)>;

  // `size` is the release's; without it, the answer's "content-length" serves for the
  // progress only.
  PackageFile(WorkerThread& files, std::filesystem::path path, std::optional<std::int64_t> size,
              Progress onProgress);
  ~PackageFile() override;
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;

  Task<void> begin(int statusCode, const HttpHeaders& headers) override;
  Task<void> write(std::string_view chunk) override;

  // Closes the file when it is open; a failure only writes a diagnostic line.
  Task<void> close();
  std::uint64_t received() const { return received_; }
  // The lower-case hexadecimal SHA-256 of everything received; once, after the body.
  std::string finishDigest();

 private:
  WorkerThread& files_;
  std::filesystem::path path_;
  std::optional<std::int64_t> size_;
  std::optional<std::uint64_t> expected_;
  Progress onProgress_;
  std::FILE* file_ = nullptr;
  std::uint64_t received_ = 0;
  crypto_hash_sha256_state digest_;
};

}  // namespace orvane
