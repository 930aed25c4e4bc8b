/*
 * Reads a file in one blocking pass into a buffer sized from the caller's bound, telling a missing
 * file apart from other failures.
 */
#include "core/utils/small_file.h"

#include <gio/gio.h>

#include "core/utils/glib_text.h"

namespace orvane {

std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  g_autoptr(GFileInputStream) stream = g_file_read(file, nullptr, &error);
  if (stream == nullptr) {
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND)) {
      g_error_free(error);
      return std::nullopt;
    }
    throw SmallFileError(takeErrorMessage(error));
  }
  // One byte over the bound tells a full file from a larger one: with a bound of 4, a length of 5
  // means too large.
  std::string text(maxBytes + 1, '\0');
  gsize length = 0;
  if (!g_input_stream_read_all(G_INPUT_STREAM(stream), text.data(), text.size(), &length, nullptr,
                               &error)) {
    throw SmallFileError(takeErrorMessage(error));
  }
  if (length > maxBytes) throw SmallFileTooLarge("più di " + std::to_string(maxBytes) + " byte");
  text.resize(length);
  return text;
}

}  // namespace orvane
