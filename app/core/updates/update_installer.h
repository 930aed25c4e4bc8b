// UpdateInstaller: downloads the package a release names into the updates directory,
// checks its length and SHA-256 and hands it to the system installer through the
// update bridge. One download at a time; each starts with an empty updates directory,
// so only the last package stays. Every failure that reaches the caller is
// DownloadCancelled or UpdateInstallerException with one of the two messages below,
// and leaves no partial file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/api/http_client.h"
#include "core/async/task.h"
#include "core/updates/release_info.h"
#include "core/updates/update_bridge.h"

namespace orvane {

// The name that begins the diagnostic lines of an update's download and installation.
inline constexpr std::string_view kUpdateInstallerComponent = "UpdateInstaller";

inline constexpr const char* kDownloadFailed =
    "Download non riuscito. Controlla la connessione e riprova.";
inline constexpr const char* kPackageDamaged =
    "Il file scaricato è incompleto o danneggiato. Riprova.";

struct DownloadedApk {
  // The verified package file.
  std::string path;
};

class UpdateInstallerException : public std::runtime_error {
 public:
  explicit UpdateInstallerException(const std::string& message)
      : std::runtime_error(message), message_(message) {}
  // The text to show.
  const std::string& message() const { return message_; }
  std::string toString() const { return "UpdateInstallerException: " + message_; }

 private:
  std::string message_;
};

class DownloadCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "DownloadCancelled"; }
};

class UpdateInstaller {
 public:
  using Progress = std::function<void(double fraction)>;

  // The package's own name: never taken from the address or the manifest.
  static constexpr const char* kPackageFileName = "Orvane-update.apk";
  // "<user cache directory>/orvane/updates".
  static std::filesystem::path defaultUpdatesDirectory();
  // The client of the downloads: no credentials, long enough for a large package.
  static HttpClientConfig downloadConfig();

  explicit UpdateInstaller(std::unique_ptr<UpdateBridge> bridge,
                           std::filesystem::path updatesDirectory = defaultUpdatesDirectory(),
                           HttpClientConfig config = downloadConfig());
  ~UpdateInstaller();
  UpdateInstaller(const UpdateInstaller&) = delete;
  UpdateInstaller& operator=(const UpdateInstaller&) = delete;

  // The verified package; `onProgress` gets fractions from 0.0 to 1.0, and 1.0 at the end.
  Task<DownloadedApk> download(ReleaseInfo release, Progress onProgress);
  // Stops the running download, if any: it ends in DownloadCancelled.
  void cancel();

  Task<void> install(std::string path);
  Task<bool> canInstall();
  Task<void> openInstallSettings();

  // Closes the HTTP client and disposes of the bridge; later downloads fail.
  void dispose();

 private:
  struct Core;
  static Task<DownloadedApk> _download(std::shared_ptr<Core> core, ReleaseInfo release,
                                       Progress onProgress);
  std::shared_ptr<Core> core_;
};

}  // namespace orvane
