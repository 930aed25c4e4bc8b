// Small text conversions over GLib shared by the whole application.
#pragma once

#include <glib.h>

#include <string>

namespace orvane {

// `text` percent-encoded as one URI component: every character outside the unreserved
// set escaped, "/" included.
std::string escapeUriComponent(const std::string& text);

// The error's message ("errore sconosciuto" when it has none); frees the error.
std::string takeErrorMessage(GError* error);

}  // namespace orvane
