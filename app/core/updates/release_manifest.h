// The release manifest "latest.json" and its detached Ed25519 signature
// "latest.json.sig": decoding the built-in public keys and the signature, verifying the
// exact bytes of the manifest, and reading the manifest into a ReleaseInfo. Every
// refusal is an UpdateLookupError carrying the message for the diagnostic line.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/updates/release_info.h"

namespace orvane {

class UpdateLookupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Ed25519PublicKey = std::array<std::uint8_t, 32>;
using Ed25519Signature = std::array<std::uint8_t, 64>;

// A key given as base64 text, white space around it ignored; anything but 32 bytes fails
// with "Chiave pubblica ed25519 non valida".
Ed25519PublicKey decodePublicKey(std::string_view base64Text);

// The signature file's body: UTF-8 base64 text of 64 bytes, white space around it ignored.
Ed25519Signature decodeSignature(std::string_view body);

// Succeeds when one of `keys`, tried in order, verifies `signature` over `manifest`.
void verifySignature(std::string_view manifest, const Ed25519Signature& signature,
                     const std::vector<Ed25519PublicKey>& keys);

// The verified manifest's bytes as a JSON object.
nlohmann::json decodeManifest(std::string_view manifest);

// The release the manifest object describes, judged against the installed version (which
// decides whether a "min_version" makes it critical).
ReleaseInfo parseManifest(const nlohmann::json& manifest, std::string_view installedVersion);

}  // namespace orvane
