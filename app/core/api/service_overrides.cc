/*
 * Checks the environment variables that replace the API base address and the update host, and
 * words the reason when one is unacceptable. A full address must use https, or http to a loopback
 * host; a bare host name is tested by parsing it as an https address. In the refusal functions an
 * empty optional means accepted.
 */
#include "core/api/service_overrides.h"

#include <glib.h>

#include <cstdlib>

namespace orvane {

namespace {

bool isLoopbackHost(const char* host) {
  std::string name = host ? host : "";
  return name == "127.0.0.1" || name == "::1" || g_ascii_strcasecmp(name.c_str(), "localhost") == 0;
}

// A DNS name or an IP address; GUri alone lets spaces and other strays through.
bool isHostName(const char* host) {
  // Tested first because an IPv6 address such as ::1 contains colons, which the loop refuses. An
  // empty name would pass the loop, so callers rule it out beforehand.
  if (g_hostname_is_ip_address(host)) return true;
  for (const char* c = host; *c != '\0'; ++c) {
    if (!g_ascii_isalnum(*c) && *c != '-' && *c != '.') return false;
  }
  return true;
}

// The variable's value, or none when it is unset or empty.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> urlOverrideRefusal(std::string_view url) {
  g_autoptr(GUri) uri = g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return "non è un indirizzo valido";
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  if (host == nullptr || *host == '\0') return "manca il nome del server";
  if (!isHostName(host)) return "non è un nome di server valido";
  if (g_ascii_strcasecmp(scheme, "https") == 0) return std::nullopt;
  if (g_ascii_strcasecmp(scheme, "http") != 0) return "serve un indirizzo https://";
  if (!isLoopbackHost(host)) return "http:// è ammesso solo per 127.0.0.1, ::1 e localhost";
  return std::nullopt;
}

std::optional<std::string> hostOverrideRefusal(std::string_view host) {
  if (host.find("://") != std::string_view::npos) return urlOverrideRefusal(host);
  // A bare name stands for https on that host, and nothing more.
  std::string url = "https://" + std::string(host);
  g_autoptr(GUri) uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr || g_uri_get_userinfo(uri) != nullptr || *g_uri_get_path(uri) != '\0' ||
      g_uri_get_query(uri) != nullptr || g_uri_get_fragment(uri) != nullptr ||
      g_uri_get_host(uri) == nullptr || *g_uri_get_host(uri) == '\0' ||
      !isHostName(g_uri_get_host(uri))) {
    return "non è un nome di server valido";
  }
  return std::nullopt;
}

std::optional<std::string> refusedEnvironmentOverride() {
  struct Check {
    const char* name;
    std::optional<std::string> (*refusal)(std::string_view);
  };
  // The API address is checked first and the first refusal is returned, so a second bad variable
  // shows up only once the first is corrected. Unset and empty variables are skipped.
  for (const Check& check : {Check{kApiBaseUrlVariable, &urlOverrideRefusal},
                             Check{kUpdateHostVariable, &hostOverrideRefusal}}) {
    auto value = variable(check.name);
    if (!value) continue;
    // The value is not echoed: it could carry credentials.
    if (auto reason = check.refusal(*value)) {
      return std::string("Orvane: ") + check.name + " rifiutato (" + *reason +
             "). Correggi o togli la variabile e riavvia.";
    }
  }
  return std::nullopt;
}

}  // namespace orvane
