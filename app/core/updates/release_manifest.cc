/*
 * Turns a manifest and its signature into a ReleaseInfo. The steps depend on the caller's order:
 * decodeSignature(), verifySignature() over the raw bytes, decodeManifest(), then parseManifest(),
 * and the last two do not check that verification took place. A bad key, signature or required
 * field throws UpdateLookupError. A file entry that breaks a rule is merely passed over, so a
 * release may come back without url, size and sha256.
 */
#include "core/updates/release_manifest.h"

#include <glib.h>
#include <sodium.h>

#include <algorithm>
#include <optional>

#include "core/models/json_read.h"
#include "core/updates/release_notes.h"
#include "core/updates/semver.h"

namespace orvane {

namespace {

// The bytes of standard base64 text, or none when it is not base64.
std::optional<std::vector<std::uint8_t>> base64Bytes(std::string_view text) {
  // Four characters carry three bytes, and the extra 3 leave room for an incomplete group. The 88
  // characters of a signature get 69 bytes of room, and the resize below cuts them to the 64
  // decoded.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium reports success even when it stops at a foreign character, so
  // the end must also be compared with the end of the text.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// Needs at least N bytes, since copy_n does not check; both callers compare the size first.
template <std::size_t N>
std::array<std::uint8_t, N> fixedBytes(const std::vector<std::uint8_t>& bytes) {
  std::array<std::uint8_t, N> fixed{};
  std::copy_n(bytes.begin(), N, fixed.begin());
  return fixed;
}

bool isHttpsAddress(std::string_view text) {
  // GLib needs a null-terminated string, which a view does not promise, hence the copy.
  g_autoptr(GUri) uri = g_uri_parse(std::string(text).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return false;
  const char* host = g_uri_get_host(uri);
  return g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0 && host != nullptr &&
         *host != '\0';
}

// A SHA-256 has 32 bytes, so 64 digits. Upper case is refused, which leaves the same form that
// PackageFile::finishDigest() produces.
bool isLowerHexDigest(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// An integer at `key` of at least 1, or none.
std::optional<std::int64_t> positiveIntegerAt(const nlohmann::json& object, const char* key) {
  auto value = lenientInteger(object, key);
  if (!value || *value < 1) return std::nullopt;
  return value;
}

// No field is optional, so address, size and digest reach the release together or not at all.
struct InstallableFile {
  std::string url;
  std::int64_t size;
  std::string sha256;
};

std::optional<InstallableFile> usableFile(const nlohmann::json& element) {
  if (!element.is_object()) return std::nullopt;
  if (textOr(element, "platform") != "android" || textOr(element, "kind") != "apk") {
    return std::nullopt;
  }
  auto url = lenientText(element, "url");
  auto size = positiveIntegerAt(element, "size");
  auto sha256 = lenientText(element, "sha256");
  // The address is trimmed before the test, the digest is not: a space beside it rules the entry
  // out.
  if (!url || !isHttpsAddress(trimmed(*url)) || !size || !sha256 || !isLowerHexDigest(*sha256)) {
    return std::nullopt;
  }
  return InstallableFile{std::string(trimmed(*url)), *size, *sha256};
}

}  // namespace

Ed25519PublicKey decodePublicKey(std::string_view base64Text) {
  auto key = base64Bytes(trimmed(base64Text));
  if (!key || key->size() != 32) throw UpdateLookupError("Chiave pubblica ed25519 non valida");
  return fixedBytes<32>(*key);
}

Ed25519Signature decodeSignature(std::string_view body) {
  if (!g_utf8_validate(body.data(), static_cast<gssize>(body.size()), nullptr)) {
    throw UpdateLookupError("Firma del manifesto non in base64");
  }
  auto signature = base64Bytes(trimmed(body));
  if (!signature) throw UpdateLookupError("Firma del manifesto non in base64");
  if (signature->size() != 64) throw UpdateLookupError("Firma del manifesto con lunghezza errata");
  return fixedBytes<64>(*signature);
}

// One matching key is enough, so a manifest may be signed with any of them; an empty list always
// throws.
void verifySignature(std::string_view manifest, const Ed25519Signature& signature,
                     const std::vector<Ed25519PublicKey>& keys) {
  for (const auto& key : keys) {
    if (crypto_sign_verify_detached(signature.data(),
                                    reinterpret_cast<const unsigned char*>(manifest.data()),
                                    manifest.size(), key.data()) == 0) {
      return;
    }
  }
  throw UpdateLookupError("Firma del manifesto non valida");
}

nlohmann::json decodeManifest(std::string_view manifest) {
  if (!g_utf8_validate(manifest.data(), static_cast<gssize>(manifest.size()), nullptr)) {
    throw UpdateLookupError("Manifesto non valido");
  }
  // The false turns off the parser's own exceptions: bad JSON yields a discarded value, and the
  // refusal stays an UpdateLookupError.
  auto parsed = nlohmann::json::parse(manifest, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) throw UpdateLookupError("Manifesto non valido");
  return parsed;
}

ReleaseInfo parseManifest(const nlohmann::json& manifest, std::string_view installedVersion) {
  auto schema = positiveIntegerAt(manifest, "schema");
  if (!schema) throw UpdateLookupError("Manifesto senza \"schema\" valido");
  if (textOr(manifest, "app") != "orvane") {
    throw UpdateLookupError("Manifesto non destinato a Orvane");
  }
  ReleaseInfo release;
  release.version = std::string(trimmed(textOr(manifest, "version")));
  if (!isPlainVersion(release.version)) {
    throw UpdateLookupError("Manifesto senza \"version\" valida");
  }
  release.page = std::string(trimmed(textOr(manifest, "page")));
  if (!isHttpsAddress(release.page)) throw UpdateLookupError("Manifesto senza \"page\" https");

  release.notes = textOr(manifest, "notes");
  auto minVersion = lenientText(manifest, "min_version");
  // With 1.4.0 installed, a "min_version" of 1.5.0 makes the release critical even without the
  // flag. One that cannot be read as a version makes isNewer() false and has no effect.
  release.critical =
      readFlag(manifest, "critical") || (minVersion && isNewer(*minVersion, installedVersion));

  const nlohmann::json& files = member(manifest, "files");
  // A higher schema still yields version, page, notes and the critical flag, but no file to
  // install.
  if (*schema != 1 || !files.is_array()) return release;
  for (const auto& element : files) {
    // The first usable entry wins and the rest are not looked at.
    if (auto file = usableFile(element)) {
      release.url = file->url;
      release.size = file->size;
      release.sha256 = file->sha256;
      break;
    }
  }
  return release;
}

std::optional<std::string> ReleaseInfo::firstNoteLine() const {
  return firstUsefulLine(notes);
}

}  // namespace orvane
