/*
 * Reads an Ed25519 private key from base64 text and signs manifests with it through libsodium.
 * Text or file content is decoded into the library's 64-byte secret form, from which both the
 * signature and the public half are taken. The key exists in one object at a time: it can be moved
 * but not copied, and its bytes are zeroed on destruction.
 */
#include "releases/release_signing.h"

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace orvane::service {

namespace {

std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string base64(const unsigned char* bytes, std::size_t size) {
  // The length macro counts the terminating zero, so the buffer can be returned as a C string.
  std::vector<char> text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  return text.data();
}

}  // namespace

SigningKey SigningKey::fromText(std::string_view base64Text) {
  base64Text = trimmed(base64Text);
  unsigned char bytes[64];
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at the first character that is not base64 and still
  // reports success. Comparing end with the end of the text rejects a key followed by other
  // characters.
  bool decoded = sodium_base642bin(bytes, sizeof bytes, base64Text.data(), base64Text.size(),
                                   nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) == 0 &&
                 end == base64Text.data() + base64Text.size();
  SigningKey key;
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  // 32 bytes are a seed and are expanded into the 64-byte secret key; 64 bytes are taken as
  // already expanded. Any other length is refused.
  if (decoded && length == crypto_sign_SEEDBYTES) {
    crypto_sign_seed_keypair(publicKey, key.secret_, bytes);
  } else if (decoded && length == crypto_sign_SECRETKEYBYTES) {
    std::copy(bytes, bytes + length, key.secret_);
  } else {
    sodium_memzero(bytes, sizeof bytes);
    throw std::runtime_error("chiave privata non valida: serve il base64 di 32 o 64 byte");
  }
  sodium_memzero(bytes, sizeof bytes);
  return key;
}

SigningKey SigningKey::fromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("impossibile leggere la chiave privata " + file.string());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SigningKey key = fromText(text);
  sodium_memzero(text.data(), text.size());
  return key;
}

// A plain array has no pointer to hand over, so the bytes are copied and the source wiped. The
// moved-from object holds only zeros and must not be used to sign.
SigningKey::SigningKey(SigningKey&& other) noexcept {
  std::copy(std::begin(other.secret_), std::end(other.secret_), secret_);
  sodium_memzero(other.secret_, sizeof other.secret_);
}

SigningKey::~SigningKey() {
  sodium_memzero(secret_, sizeof secret_);
}

std::string SigningKey::sign(std::string_view manifest) const {
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(manifest.data()),
                       manifest.size(), secret_);
  return base64(signature, sizeof signature) + "\n";
}

std::string SigningKey::publicKeyText() const {
  // libsodium's secret key ends with the public key.
  return base64(secret_ + crypto_sign_SEEDBYTES, crypto_sign_PUBLICKEYBYTES);
}

}  // namespace orvane::service
