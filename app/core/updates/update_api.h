// The lookup of the latest release: GET the manifest and its signature from the update
// host, verify the signature over the manifest's exact bytes with the built-in keys, and
// only then read the manifest. One instance lives in the service container, with an
// HTTP client of its own (no tokens), closed with it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/api/http_client.h"
#include "core/async/task.h"
#include "core/updates/release_info.h"
#include "core/updates/release_manifest.h"

namespace orvane {

class ServiceContainer;

class UpdateApi {
 public:
  virtual ~UpdateApi() = default;
  // None when no release is published (a 404 on either file); raises on every other
  // problem, with its message.
  virtual Task<std::optional<ReleaseInfo>> fetchLatestRelease() = 0;
};

inline constexpr const char* kManifestPath = "/download/orvane/latest.json";
inline constexpr const char* kSignaturePath = "/download/orvane/latest.json.sig";

// Size caps: a manifest is a few hundred bytes, a signature 88 characters.
inline constexpr std::size_t kMaxManifestBytes = 256 * 1024;
inline constexpr std::size_t kMaxSignatureBytes = 4 * 1024;

// The update host's base address: ORVANE_UPDATE_HOST when it is set (a host name means
// https on it; an address must be https, or http on a loopback host), otherwise https on
// the built-in host. A refused override raises std::invalid_argument.
std::string resolveUpdateHost(const char* overrideHost, const std::string& builtInHost);

struct UpdateApiConfig {
  // "https://orvane.it", without a trailing slash.
  std::string updateHost;
  // Base64 texts of the Ed25519 public keys, tried in this order.
  std::vector<std::string> publicKeys;
  std::string installedVersion;
};

class BexmoorUpdateApi : public UpdateApi {
 public:
  // From the build settings and the installed version.
  explicit BexmoorUpdateApi(ServiceContainer& services);
  // Fails with "Chiave pubblica ed25519 non valida" when a key is not 32 bytes.
  explicit BexmoorUpdateApi(UpdateApiConfig config);

  Task<std::optional<ReleaseInfo>> fetchLatestRelease() override;

  const std::string& manifestUri() const { return manifestUri_; }
  const std::string& signatureUri() const { return signatureUri_; }

  static constexpr std::chrono::seconds kRequestTimeLimit{15};

 private:
  // The body, or none for a 404.
  Task<std::optional<std::string>> _fetch(std::string uri, std::size_t cap);

  std::string installedVersion_;
  std::string userAgent_;
  std::string manifestUri_;
  std::string signatureUri_;
  std::vector<Ed25519PublicKey> keys_;
  HttpClient http_;
};

}  // namespace orvane
