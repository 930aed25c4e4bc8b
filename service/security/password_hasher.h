// Argon2id password hashes (libsodium's string format, which carries its own salt and
// cost parameters), with the interactive cost limits.
#pragma once

#include <string>
#include <string_view>

namespace orvane::service {

std::string hashPassword(std::string_view password);

// Whether the password matches the stored hash; constant time in the password.
bool verifyPassword(std::string_view storedHash, std::string_view password);

// Spends the same work as a real check, for sign-ins with an unknown email, so the
// answer time does not tell which emails have an account.
void verifyAgainstDummy(std::string_view password);

}  // namespace orvane::service
