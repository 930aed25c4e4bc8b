// The platform services that plug-ins publish and the application uses, as small C++
// interfaces. Each callback runs on the GTK main loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Strings kept in the desktop's credential store, by key.
class SecureStorage {
 public:
  static constexpr std::string_view kPluginName = "SecureStoragePlugin";

  // `error` is empty on success.
  using Done = std::function<void(std::string error)>;
  using ReadDone = std::function<void(std::optional<std::string> value, std::string error)>;

  virtual ~SecureStorage() = default;
  virtual void write(const std::string& key, const std::string& value, Done done) = 0;
  virtual void read(const std::string& key, ReadDone done) = 0;
  virtual void remove(const std::string& key, Done done) = 0;
};

// Opens an address with the desktop's default handler.
class UrlLauncher {
 public:
  static constexpr std::string_view kPluginName = "UrlLauncherPlugin";

  // `error` is empty when the handler was started.
  using Done = std::function<void(bool launched, std::string error)>;

  virtual ~UrlLauncher() = default;
  virtual void open(const std::string& url, Done done) = 0;
};

}  // namespace engine
