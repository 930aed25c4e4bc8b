// A maker's download site for the update tests: two Ed25519 key pairs made for this run
// and an HTTP server on 127.0.0.1 that serves "latest.json" and "latest.json.sig" as
// published, byte for byte.
#pragma once

#include <sodium.h>

#include <array>
#include <string>
#include <vector>

#include "core/api/http_test_server.h"
#include "core/updates/update_api.h"

namespace orvane::testing {

inline std::string base64Text(const unsigned char* bytes, std::size_t size) {
  std::vector<char> text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  return text.data();
}

// The lower-case hexadecimal SHA-256 of `bytes`, as a manifest gives a package's digest.
inline std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

class ReleaseHost {
 public:
  ReleaseHost() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium non disponibile");
    for (auto& pair : keys_) crypto_sign_keypair(pair.publicKey.data(), pair.secretKey.data());
    server.on(kManifestPath, [this](SoupServerMessage* message, const HttpTestServer::Request&) {
      if (holdManifest) server.hold(message);
      HttpTestServer::reply(message, manifestStatus, "application/json", manifest);
    });
    server.on(kSignaturePath, [this](SoupServerMessage* message, const HttpTestServer::Request&) {
      HttpTestServer::reply(message, signatureStatus, "text/plain", signature);
    });
  }

  // The base64 texts of the two public keys, in the order the lookup tries them.
  std::vector<std::string> publicKeys() const {
    std::vector<std::string> texts;
    for (const auto& pair : keys_) texts.push_back(base64Text(pair.publicKey.data(), 32));
    return texts;
  }

  // The signature file's text for `bytes` made with key `index`, without a line feed.
  std::string sign(const std::string& bytes, int index = 0) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), keys_[static_cast<std::size_t>(index)].secretKey.data());
    return base64Text(signature, sizeof signature);
  }

  // Publishes `bytes` as the manifest, signed with key `index`.
  void publish(const std::string& bytes, int index = 0) {
    manifest = bytes;
    signature = sign(bytes, index);
  }
  void publish(const nlohmann::json& object, int index = 0) { publish(object.dump(2), index); }

  UpdateApiConfig config(std::string installedVersion) const {
    return UpdateApiConfig{server.origin(), publicKeys(), std::move(installedVersion)};
  }

  int lookups() const { return server.count(kManifestPath); }

  // A valid manifest announcing `version`.
  static nlohmann::json release(const std::string& version) {
    return {{"schema", 1},
            {"app", "orvane"},
            {"version", version},
            {"page", "https://orvane.example/download/" + version},
            {"notes", "## Novità\n\n- Più veloce"}};
  }

  HttpTestServer server;
  std::string manifest;
  std::string signature;
  int manifestStatus = 200;
  int signatureStatus = 200;
  // Keeps the manifest's answer back until server.releaseHeld().
  bool holdManifest = false;

 private:
  struct KeyPair {
    std::array<unsigned char, 32> publicKey;
    std::array<unsigned char, 64> secretKey;
  };
  std::array<KeyPair, 2> keys_;
};

}  // namespace orvane::testing
