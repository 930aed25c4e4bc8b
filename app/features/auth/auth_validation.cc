#include "features/auth/auth_validation.h"

#include <glib.h>

namespace orvane {

namespace {

bool isWhiteSpace(gunichar c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string trimmed(std::string_view text) {
  std::string copy(text);
  if (!g_utf8_validate(copy.data(), static_cast<gssize>(copy.size()), nullptr)) return copy;
  const char* begin = copy.data();
  const char* end = begin + copy.size();
  while (begin < end && isWhiteSpace(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* last = g_utf8_prev_char(end);
    if (!isWhiteSpace(g_utf8_get_char(last))) break;
    end = last;
  }
  return std::string(begin, end);
}

std::optional<std::string> emailError(std::string_view text) {
  std::string email = trimmed(text);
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
  if (trimmed(text).empty()) return "Inserisci il codice invito";
  return std::nullopt;
}

std::optional<std::string> displayNameError(std::string_view text) {
  std::string name = trimmed(text);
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
