/*
 * Looks up the latest release on the update host. Construction settles everything fixed, namely
 * the two addresses, the user agent and the decoded keys, so a bad key or host override fails
 * there and not at the first lookup. fetchLatestRelease() then gets the manifest and its signature
 * through _fetch(), one after the other, and hands the bytes to the manifest functions.
 */
#include "core/updates/update_api.h"

#include <sodium.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "build_config.h"
#include "core/api/service_overrides.h"
#include "core/service_container.h"
#include "core/updates/body_collector.h"

namespace orvane {

namespace {

HttpClientConfig lookupConfig() {
  HttpClientConfig config;
  // Each request, connection to last byte, has the same limit.
  config.connectTimeout = BexmoorUpdateApi::kRequestTimeLimit;
  config.sendTimeout = BexmoorUpdateApi::kRequestTimeLimit;
  config.receiveTimeout = BexmoorUpdateApi::kRequestTimeLimit;
  config.deadline = BexmoorUpdateApi::kRequestTimeLimit;
  // The client's cap is the larger of the two; _fetch() sets the cap for its own request.
  config.maxBodyBytes = kMaxManifestBytes;
  return config;
}

std::vector<Ed25519PublicKey> decodeKeys(const std::vector<std::string>& texts) {
  // libsodium must be initialised before its other functions are used. A repeated call returns 1,
  // so only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium non disponibile");
  std::vector<Ed25519PublicKey> keys;
  for (const auto& text : texts) keys.push_back(decodePublicKey(text));
  return keys;
}

}  // namespace

std::string resolveUpdateHost(const char* overrideHost, const std::string& builtInHost) {
  if (overrideHost == nullptr || *overrideHost == '\0') return "https://" + builtInHost;
  std::string host = overrideHost;
  // The value is not echoed: it could carry credentials.
  if (auto reason = hostOverrideRefusal(host)) {
    throw std::invalid_argument(std::string(kUpdateHostVariable) + " rifiutato (" + *reason + ")");
  }
  if (host.find("://") == std::string::npos) host = "https://" + host;
  while (host.ends_with('/')) host.pop_back();
  return host;
}

BexmoorUpdateApi::BexmoorUpdateApi(ServiceContainer& services)
    : BexmoorUpdateApi(UpdateApiConfig{
          resolveUpdateHost(std::getenv(kUpdateHostVariable), buildConfig::updateHost),
          {buildConfig::updatePublicKey1, buildConfig::updatePublicKey2},
          services.installedVersion()}) {}

// Members are initialised in the order the class declares them: userAgent_ reads
// installedVersion_, which must stay declared before it, as the config's own copy has been moved
// from.
BexmoorUpdateApi::BexmoorUpdateApi(UpdateApiConfig config)
    : installedVersion_(std::move(config.installedVersion)),
      userAgent_("Orvane/" + installedVersion_),
      manifestUri_(config.updateHost + kManifestPath),
      signatureUri_(config.updateHost + kSignaturePath),
      keys_(decodeKeys(config.publicKeys)),
      http_(lookupConfig()) {}

Task<std::optional<std::string>> BexmoorUpdateApi::_fetch(std::string uri, std::size_t cap) {
  HttpRequest request = makeRequest("GET", uri);
  request.headers["User-Agent"] = userAgent_;
  request.maxBodyBytes = cap;
  // Shared with the request, which is moved away by send(), so the collected bytes can still be
  // read here afterwards.
  auto body = std::make_shared<BodyCollector>();
  request.bodySink = body;
  int status = 0;
  try {
    status = (co_await http_.send(std::move(request))).statusCode;
  } catch (const HttpFailure& failure) {
    // A failure that carries a response is reduced to its status, so that a 404 can mean "no
    // release" below; failures without one, such as a lost connection, go on to the caller.
    if (failure.kind() != HttpFailureKind::badStatus || !failure.response()) throw;
    status = failure.response()->statusCode;
  }
  if (status == 404) co_return std::nullopt;
  // Only 200 counts as an answer, so another success status such as 204 is refused too.
  if (status != 200) {
    throw UpdateLookupError("HTTP " + std::to_string(status) + " per " + uri);
  }
  co_return std::move(body->bytes);
}

Task<std::optional<ReleaseInfo>> BexmoorUpdateApi::fetchLatestRelease() {
  auto manifest = co_await _fetch(manifestUri_, kMaxManifestBytes);
  // Without a manifest the signature is not requested; a manifest whose signature is missing
  // counts as not published.
  if (!manifest) co_return std::nullopt;
  auto signatureText = co_await _fetch(signatureUri_, kMaxSignatureBytes);
  if (!signatureText) co_return std::nullopt;
  // Nothing of the manifest is read before its bytes are known to be the maker's.
  verifySignature(*manifest, decodeSignature(*signatureText), keys_);
  co_return parseManifest(decodeManifest(*manifest), installedVersion_);
}

}  // namespace orvane
