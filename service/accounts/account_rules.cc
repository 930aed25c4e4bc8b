/*
 * Checks account fields one at a time and gives the first problem found as a message, or nullopt
 * when there is none. The functions keep no state. Where encoding and length both matter, encoding
 * is tested first, so that lengths are only measured on valid UTF-8.
 */
#include "accounts/account_rules.h"

#include <glib.h>

#include "text/ascii_case.h"
#include "text/field_limits.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

constexpr std::size_t kMaxEmailLength = 254;

bool hasSpace(std::string_view text) {
  for (char c : text) {
    if (g_ascii_isspace(c) || g_ascii_iscntrl(c)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> emailProblem(std::string_view email) {
  if (email.empty()) return "Inserisci la tua email";
  std::size_t at = email.find('@');
  bool wellFormed = at != std::string_view::npos && at > 0 && email.rfind('@') == at &&
                    email.size() <= kMaxEmailLength && !hasSpace(email) && isValidUtf8(email);
  if (wellFormed) {
    std::string_view domain = email.substr(at + 1);
    std::size_t dot = domain.find('.');
    wellFormed = dot != std::string_view::npos && dot > 0 && domain.back() != '.';
  }
  if (!wellFormed) return "Inserisci un indirizzo email valido";
  return std::nullopt;
}

std::optional<std::string> newPasswordProblem(std::string_view password) {
  if (password.empty()) return "Scegli una password";
  if (!isValidUtf8(password)) return "La password contiene caratteri non validi";
  // The message below spells out its number, so it has to change together with this constant.
  if (utf16Length(password) < kMinNewPasswordLength) {
    return "La password deve avere almeno 10 caratteri";
  }
  return std::nullopt;
}

std::optional<std::string> displayNameProblem(std::string_view name) {
  if (name.empty()) return "Inserisci il tuo nome";
  if (!isValidUtf8(name)) return "Il nome contiene caratteri non validi";
  if (utf16Length(name) > kMaxDisplayNameLength) return "Il nome non può superare 60 caratteri";
  return std::nullopt;
}

std::optional<std::string> inviteCodeProblem(std::string_view code) {
  if (code.empty()) return "Inserisci il codice invito";
  return std::nullopt;
}

bool isValidTimeOfDay(std::string_view text) {
  // The size test comes first and keeps the fixed indexes below in range.
  if (text.size() != 5 || text[2] != ':') return false;
  for (int i : {0, 1, 3, 4}) {
    if (!g_ascii_isdigit(text[i])) return false;
  }
  int hour = (text[0] - '0') * 10 + (text[1] - '0');
  int minute = (text[3] - '0') * 10 + (text[4] - '0');
  // "23:59" gives 23 and 59 and passes; "24:00" passes the digit test and fails here.
  return hour <= 23 && minute <= 59;
}

bool isKnownTimeZone(std::string_view name) {
  // Only region names: GLib would also take offsets such as "+01:00", and nothing here
  // may reach outside the zone database.
  if (name.empty() || name.size() > 64 || !g_ascii_isalpha(name.front())) return false;
  for (char c : name) {
    if (!g_ascii_isalnum(c) && c != '/' && c != '_' && c != '-' && c != '+') return false;
  }
  if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) {
    return false;
  }
  std::string identifier(name);
  GTimeZone* zone = g_time_zone_new_identifier(identifier.c_str());
  // For an unknown name this constructor returns null instead of falling back to UTC, which is
  // what makes it usable as a test.
  if (zone == nullptr) return false;
  g_time_zone_unref(zone);
  return true;
}

std::string canonicalEmail(std::string_view email) {
  return asciiLower(trimWhiteSpace(email));
}

}  // namespace orvane::service
