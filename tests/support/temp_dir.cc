/*
 * Ties a uniquely named temporary folder to an object's lifetime, and reads files back as raw
 * bytes.
 */
#include "support/temp_dir.h"

#include <glib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvane::testing {

TempDir::TempDir() {
  GError* error = nullptr;
  gchar* made = g_dir_make_tmp("orvane-test-XXXXXX", &error);
  if (made == nullptr) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("cartella temporanea non creata: " + message);
  }
  // The path is copied, so GLib's string can be freed straight after.
  path_ = made;
  g_free(made);
}

TempDir::~TempDir() {
  // Passing an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(input), {});
}

}  // namespace orvane::testing
