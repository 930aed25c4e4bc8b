// The self-update's manifest check: the signature file's text, the public keys, the
// manifest's bytes and what is read from them. The first byte picks the path:
//   0: signature text, key text and manifest (parts split by NUL bytes), verified;
//   1: installed version and manifest, read as a verified manifest is read;
//   2: a manifest the harness signs itself, through the whole check as the app runs it,
//      which must then accept the signature.
#include <sodium.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/updates/release_manifest.h"
#include "core/updates/semver.h"
#include "support/fuzz_input.h"

namespace {

using orvane::Ed25519PublicKey;
using orvane::Ed25519Signature;

struct SigningKey {
  Ed25519PublicKey publicKey{};
  std::uint8_t secretKey[crypto_sign_SECRETKEYBYTES]{};

  SigningKey() {
    if (sodium_init() < 0) std::abort();
    std::uint8_t seed[crypto_sign_SEEDBYTES] = {7};
    crypto_sign_seed_keypair(publicKey.data(), secretKey, seed);
  }
};

const SigningKey& signingKey() {
  static const SigningKey key;
  return key;
}

std::string base64(const std::uint8_t* bytes, std::size_t size) {
  std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // the terminating NUL
  return text;
}

void readRelease(std::string_view manifest, std::string_view installedVersion) {
  auto release = orvane::parseManifest(orvane::decodeManifest(manifest), installedVersion);
  if (!orvane::isPlainVersion(release.version)) std::abort();
  orvane::isNewer(release.version, installedVersion);
  release.firstNoteLine();
}

void checkSignatureTexts(orvane::fuzz::FuzzInput& input) {
  std::string_view signatureText = input.takePart();
  std::string_view keyText = input.takePart();
  std::string_view manifest = input.rest();
  std::vector<Ed25519PublicKey> keys = {signingKey().publicKey};
  keys.push_back(orvane::decodePublicKey(keyText));
  orvane::verifySignature(manifest, orvane::decodeSignature(signatureText), keys);
  readRelease(manifest, "1.0.0");
}

void checkSignedManifest(std::string_view manifest) {
  const SigningKey& key = signingKey();
  std::uint8_t signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const std::uint8_t*>(manifest.data()),
                       manifest.size(), key.secretKey);
  std::string signatureFile = " " + base64(signature, sizeof signature) + "\n";
  try {
    orvane::verifySignature(manifest, orvane::decodeSignature(signatureFile),
                            {orvane::decodePublicKey(base64(key.publicKey.data(), 32))});
  } catch (const orvane::UpdateLookupError&) {
    std::abort();  // the right key refused its own signature
  }
  readRelease(manifest, "1.0.0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::fuzz::FuzzInput input(data, size);
  const std::uint8_t path = input.takeByte() % 3;
  try {
    if (path == 0) {
      checkSignatureTexts(input);
    } else if (path == 1) {
      std::string_view installedVersion = input.takePart();
      readRelease(input.rest(), installedVersion);
    } else {
      checkSignedManifest(input.rest());
    }
  } catch (const orvane::UpdateLookupError&) {
    // A refusal, the answer to a manifest or signature that is not the maker's.
  }
  return 0;
}
