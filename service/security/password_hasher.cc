/*
 * Makes and checks password hashes with libsodium, initialising the library on each path. A check
 * recomputes the hash with the salt and cost read from the stored text, so it needs no other data.
 */
#include "security/password_hasher.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "security/secrets.h"

namespace orvane::service {

std::string hashPassword(std::string_view password) {
  initialiseSodium();
  std::array<char, crypto_pwhash_STRBYTES> hash;
  if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("memoria insufficiente per il calcolo della password");
  }
  return std::string(hash.data());
}

bool verifyPassword(std::string_view storedHash, std::string_view password) {
  initialiseSodium();
  std::string hash(storedHash);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verifyAgainstDummy(std::string_view password) {
  // Made once, on the first call, from a random token that is not kept, so no known password
  // matches it.
  static const std::string dummy = hashPassword(newToken());
  verifyPassword(dummy, password);
}

}  // namespace orvane::service
