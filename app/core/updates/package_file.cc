/*
 * Streams a package body into a file while counting and hashing it. begin() must come first, as it
 * opens the file that write() appends to; close() ends the writing and finishDigest() ends the
 * hash. File operations go to the worker thread, while the count and the digest are updated in the
 * coroutine itself. A short body raises nothing here: received() and the digest are there for the
 * caller to compare.
 */
#include "core/updates/package_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "core/updates/semver.h"
#include "core/updates/update_installer.h"
#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

// Mode "wb" empties a file already at the path and does not create missing directories.
std::FILE* openFile(std::filesystem::path path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::system_error(errno, std::generic_category(), path.string());
  return file;
}

void appendChunk(std::FILE* file, std::string bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    throw std::system_error(errno, std::generic_category(), "scrittura del pacchetto");
  }
}

// The error's text, or none when the file closed cleanly.
std::optional<std::string> closeFile(std::FILE* file) {
  if (std::fclose(file) == 0) return std::nullopt;
  return std::string(std::strerror(errno));
}

std::optional<std::uint64_t> contentLength(const HttpHeaders& headers) {
  auto found = headers.find("content-length");
  if (found == headers.end()) return std::nullopt;
  std::string_view text = trimmed(found->second);
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "120, 120" stops at the comma and counts as no length at all,
  // so the download goes on without one.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

PackageFile::PackageFile(WorkerThread& files, std::filesystem::path path,
                         std::optional<std::int64_t> size, Progress onProgress)
    : files_(files), path_(std::move(path)), size_(size), onProgress_(std::move(onProgress)) {
  crypto_hash_sha256_init(&digest_);
}

// A destructor cannot await, so the close is posted. The task captures the pointer itself, not
// this object, which is gone by the time it may run.
PackageFile::~PackageFile() {
  // Only when the download was abandoned without close(); the thread writes in order.
  if (file_) files_.post([file = file_] { std::fclose(file); });
}

Task<void> PackageFile::begin(int, const HttpHeaders& headers) {
  // When the release size is known, the header can only refuse the body; it does not replace the
  // size as the basis for progress.
  if (size_) {
    expected_ = static_cast<std::uint64_t>(*size_);
    // A body announced longer than the release cannot be the release.
    auto announced = contentLength(headers);
    if (announced && *announced > *expected_) throw UpdateInstallerException(kPackageDamaged);
  } else {
    expected_ = contentLength(headers);
  }
  file_ = co_await runOn(files_, &openFile, path_);
}

Task<void> PackageFile::write(std::string_view chunk) {
  received_ += chunk.size();
  // Checked before hashing and writing, so the chunk that crosses the limit reaches neither: with
  // size 100 and 90 received, a chunk of 20 makes 110 and throws.
  if (size_ && received_ > static_cast<std::uint64_t>(*size_)) {
    throw UpdateInstallerException(kPackageDamaged);
  }
  crypto_hash_sha256_update(&digest_, reinterpret_cast<const unsigned char*>(chunk.data()),
                            chunk.size());
  // The chunk is only a view, so the worker thread is given its own copy of the bytes.
  co_await runOn(files_, &appendChunk, file_, std::string(chunk));
  // An expected length of 0 would divide by zero. The clamp matters when only the header gave the
  // length and the body runs past it; otherwise 50 bytes of 200 report 0.25.
  if (expected_ && *expected_ > 0 && onProgress_) {
    onProgress_(
        std::clamp(static_cast<double>(received_) / static_cast<double>(*expected_), 0.0, 1.0));
  }
}

Task<void> PackageFile::close() {
  if (!file_) co_return;
  // Cleared before the await, so a second close() or the destructor finds null and cannot close
  // the same file twice.
  std::FILE* file = std::exchange(file_, nullptr);
  if (auto failure = co_await runOn(files_, &closeFile, file)) {
    debugPrint(kUpdateInstallerComponent, "chiusura file fallita: " + *failure);
  }
}

std::string PackageFile::finishDigest() {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&digest_, digest);
  // Two digits for each of the 32 bytes, plus the terminating null: 65 characters.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace orvane
