/*
 * Copies the text and maps it byte by byte through GLib's locale-independent functions, so its
 * length never changes.
 */
#include "text/ascii_case.h"

#include <glib.h>

namespace orvane {

std::string asciiLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = g_ascii_tolower(c);
  return result;
}

std::string asciiUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = g_ascii_toupper(c);
  return result;
}

}  // namespace orvane
