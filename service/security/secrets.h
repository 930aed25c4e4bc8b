// Random secrets and their stored form. Tokens and invitation codes are handed out
// once and kept only as SHA-256 digests, so a copy of the database grants nothing.
#pragma once

#include <string>
#include <string_view>

namespace orvane::service {

// Initialises libsodium; safe to call more than once. Throws when it cannot start.
void initialiseSodium();

// 32 random bytes, base64url without padding (43 characters).
std::string newToken();

// A new invitation code: three groups of four characters from an alphabet without
// look-alike letters and digits, for example "K7QM-2XWD-PRT9".
std::string newInviteCode();

// The canonical form of a code as typed: trimmed, upper case.
std::string normalisedInviteCode(std::string_view code);

// SHA-256 digest of a secret (raw 32 bytes), the only form in which it is stored.
std::string secretDigest(std::string_view secret);

}  // namespace orvane::service
