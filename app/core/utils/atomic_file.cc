/*
 * Replaces a file's contents through GLib, after making its folder, and turns a failure into
 * message text.
 */
#include "core/utils/atomic_file.h"

#include <glib.h>

#include <system_error>

#include "core/utils/glib_text.h"

namespace orvane {

std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view contents) {
  // Not reported here: without the folder the write below fails and gives the message.
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  GError* error = nullptr;
  if (!g_file_set_contents_full(path.c_str(), contents.data(), static_cast<gssize>(contents.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error)) {
    return takeErrorMessage(error);
  }
  return std::nullopt;
}

}  // namespace orvane
