/*
 * Checks the text of single fields and returns the message to show, or nullopt when it passes. The
 * functions keep no state and change nothing, so a caller that wants trimmed text must trim it
 * again when sending.
 */
#include "features/auth/auth_validation.h"

#include "text/unicode_text.h"

namespace orvane {

// The two characters may stand anywhere: "a.b@c" passes, "a@b" does not.
std::optional<std::string> emailError(std::string_view text) {
  std::string email = trimWhiteSpace(text);
  if (email.empty()) return "Inserisci la tua email";
  if (email.find('@') == std::string::npos || email.find('.') == std::string::npos) {
    return "Inserisci un indirizzo email valido";
  }
  return std::nullopt;
}

std::optional<std::string> passwordError(std::string_view text) {
  if (text.empty()) return "Inserisci la password";
  return std::nullopt;
}

std::optional<std::string> inviteCodeError(std::string_view text) {
  if (trimWhiteSpace(text).empty()) return "Inserisci il codice invito";
  return std::nullopt;
}

// The 60 in the message is literal text and must be kept in step with kMaxDisplayNameLength.
std::optional<std::string> displayNameError(std::string_view text) {
  std::string name = trimWhiteSpace(text);
  if (name.empty()) return "Inserisci il tuo nome";
  if (utf16Length(name) > kMaxDisplayNameLength) return "Il nome non può superare 60 caratteri";
  return std::nullopt;
}

std::optional<std::string> newPasswordError(std::string_view text) {
  if (text.empty()) return "Scegli una password";
  if (utf16Length(text) < kMinNewPasswordLength) {
    return "La password deve avere almeno 10 caratteri";
  }
  return std::nullopt;
}

}  // namespace orvane
