/*
 * Reads and compares three-part versions at two levels of strictness. parseSemver() forgives white
 * space, a leading "v" and a suffix, and serves comparisons; isPlainVersion() accepts only the
 * bare form. Both split at the dots by the same rule, and neither throws.
 */
#include "core/updates/semver.h"

#include <charconv>

namespace orvane {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<std::uint64_t> number(std::string_view text) {
  text = trimmed(text);
  // Rules out empty parts, as in "1..2", and signs; a value too large for 64 bits is caught by
  // from_chars below.
  if (!isDigits(text)) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<Semver> parseSemver(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  // The suffix goes before the split, since it may hold dots itself: "v1.8.0-rc.1" becomes
  // "1.8.0".
  text = trimmed(text.substr(0, text.find_first_of("+-")));
  Semver parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::size_t dot = text.find('.');
    bool last = i + 1 == parts.size();
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    auto part = number(text.substr(0, dot));
    if (!part) return std::nullopt;
    parts[i] = *part;
    if (!last) text.remove_prefix(dot + 1);
  }
  return parts;
}

bool isNewer(std::string_view candidate, std::string_view current) {
  auto a = parseSemver(candidate);
  auto b = parseSemver(current);
  // Arrays compare part by part as numbers, so 1.10.0 is newer than 1.9.0. False may also mean
  // that one text was unreadable.
  return a && b && *a > *b;
}

// Nothing is trimmed or dropped first, so "v1.8.0", " 1.8.0" and "1.8.0-rc" all fail.
bool isPlainVersion(std::string_view text) {
  for (int i = 0; i < 3; ++i) {
    std::size_t dot = text.find('.');
    if ((i == 2) != (dot == std::string_view::npos)) return false;
    if (!isDigits(text.substr(0, dot))) return false;
    if (i < 2) text.remove_prefix(dot + 1);
  }
  return true;
}

}  // namespace orvane
