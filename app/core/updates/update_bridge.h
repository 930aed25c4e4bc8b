// The channel to native code that hands a downloaded package to the system installer
// ("it.orvane/updater": "canInstall", "install", "openInstallSettings"). Only a platform
// with in-app installation serves it; the desktop's bridge answers that installing is
// not available, so the update card never uses its installer mode there.
#pragma once

#include <stdexcept>
#include <string>

#include "core/async/task.h"

namespace orvane {

inline constexpr const char* kUpdaterChannel = "it.orvane/updater";

// Raised by a channel method that the platform does not serve.
class UpdateChannelUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UpdateBridge {
 public:
  virtual ~UpdateBridge() = default;
  // True when the system lets this application install packages.
  virtual Task<bool> canInstall() = 0;
  virtual Task<void> install(std::string path) = 0;
  // Opens the system page where the user allows this application to install packages.
  virtual Task<void> openInstallSettings() = 0;
  // Stops listening to the native side.
  virtual void dispose() {}
};

// The Linux desktop: nothing is installed in place.
class DesktopUpdateBridge : public UpdateBridge {
 public:
  Task<bool> canInstall() override { co_return false; }
  Task<void> install(std::string) override { throw unavailable(); }
  Task<void> openInstallSettings() override { throw unavailable(); }

 private:
  static UpdateChannelUnavailable unavailable() {
    return UpdateChannelUnavailable(std::string(kUpdaterChannel) + " non disponibile");
  }
};

}  // namespace orvane
