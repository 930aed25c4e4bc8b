/*
 * Converts text through GLib's C functions, copying what must outlive the call into a std::string
 * before the GLib memory is freed.
 */
#include "core/utils/glib_text.h"

namespace orvane {

std::string escapeUriComponent(const std::string& text) {
  gchar* escaped = g_uri_escape_string(text.c_str(), nullptr, FALSE);
  std::string result = escaped;
  g_free(escaped);
  return result;
}

std::string takeErrorMessage(GError* error) {
  std::string message =
      error != nullptr && error->message != nullptr ? error->message : "errore sconosciuto";
  if (error != nullptr) g_error_free(error);
  return message;
}

}  // namespace orvane
