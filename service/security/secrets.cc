/*
 * Produces random tokens and invitation codes, and reduces secrets to a canonical or hashed form.
 * Both generators initialise libsodium themselves. A digest changes with every byte, so a typed
 * code has to be normalised before it is hashed, or a lower-case entry would not match.
 */
#include "security/secrets.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "text/ascii_case.h"
#include "text/unicode_text.h"

namespace orvane::service {

void initialiseSodium() {
  // sodium_init returns 1 when the library is already initialised, so only a negative result is a
  // failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium non disponibile");
}

std::string newToken() {
  initialiseSodium();
  std::array<unsigned char, 32> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  std::array<char, sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)> text;
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bytes.data(), bytes.size());
  return std::string(text.data());
}

std::string newInviteCode() {
  initialiseSodium();
  constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string code;
  for (int group = 0; group < 3; ++group) {
    if (group > 0) code += '-';
    for (int i = 0; i < 4; ++i) {
      // randombytes_uniform favours no character, so twelve picks from 32 give 2^60 equally likely
      // codes.
      code += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    }
  }
  return code;
}

std::string normalisedInviteCode(std::string_view code) {
  return asciiUpper(trimWhiteSpace(code));
}

std::string secretDigest(std::string_view secret) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(secret.data()),
                     secret.size());
  // The length is passed explicitly because a raw digest may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

}  // namespace orvane::service
