/*
 * Wraps GLib's URI parser to resolve and check addresses, and fills the stack of bases that
 * follows the open elements; a failed resolution falls back to the address already known.
 */
#include "feeds/feed_base.h"

#include <glib.h>

#include "text/ascii_case.h"

namespace orvane::service {

std::optional<std::string> resolveAddress(const std::string& base, const std::string& reference) {
  g_autofree gchar* absolute =
      g_uri_resolve_relative(base.c_str(), reference.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (absolute == nullptr) return std::nullopt;
  return std::string(absolute);
}

bool isWebAddress(const std::string& address) {
  g_autoptr(GUri) uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return false;
  std::string scheme = asciiLower(g_uri_get_scheme(uri));
  const char* host = g_uri_get_host(uri);
  return (scheme == "http" || scheme == "https") && host != nullptr && *host != '\0';
}

std::string documentBase(const std::string& documentUrl,
                         const std::optional<std::string>& contentLocation) {
  if (!contentLocation) return documentUrl;
  auto location = resolveAddress(documentUrl, *contentLocation);
  return location && isWebAddress(*location) ? *location : documentUrl;
}

void XmlBases::enter(const std::optional<std::string>& xmlBase) {
  std::optional<std::string> base = xmlBase ? resolveAddress(current(), *xmlBase) : std::nullopt;
  std::string next = base ? std::move(*base) : current();
  bases_.push_back(std::move(next));
}

}  // namespace orvane::service
