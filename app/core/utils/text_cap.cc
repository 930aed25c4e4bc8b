/*
 * Cuts text by characters rather than bytes, on a copy whose invalid UTF-8 has been replaced.
 */
#include "core/utils/text_cap.h"

#include <glib.h>

namespace orvane {

std::string capText(std::string_view text, std::size_t maxCharacters) {
  g_autofree char* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  auto length = static_cast<std::size_t>(g_utf8_strlen(valid, -1));
  if (length <= maxCharacters) return valid;
  // Walks whole characters, so a cut after 2 in "èèè" falls at byte 4.
  const char* end = g_utf8_offset_to_pointer(valid, static_cast<glong>(maxCharacters));
  std::string capped(valid, static_cast<std::size_t>(end - valid));
  capped += "…";
  return capped;
}

}  // namespace orvane
