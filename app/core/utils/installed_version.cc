/*
 * Reads a small text file through GIO's asynchronous load, trims its end and turns a failed load
 * or an empty result into one diagnostic line and an empty string.
 */
#include "core/utils/installed_version.h"

#include <gio/gio.h>

#include "core/async/main_loop.h"
#include "core/utils/diagnostics.h"
#include "core/utils/glib_text.h"

namespace orvane {

Task<std::string> readInstalledVersion(std::filesystem::path path) {
  // Held by hand across the wait: the load and its finish call both need it.
  GFile* file = g_file_new_for_path(path.c_str());
  AsyncResult loaded = co_await gioCall([file](GAsyncReadyCallback done, gpointer data) {
    g_file_load_contents_async(file, nullptr, done, data);
  });
  char* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  bool ok = g_file_load_contents_finish(file, loaded.get(), &contents, &length, nullptr, &error);
  g_object_unref(file);

  std::string problem;
  std::string version;
  if (ok) {
    version.assign(contents, length);
    g_free(contents);
    // "1.8.0\n" keeps its first five characters; text of blanks alone has no last character to
    // keep and is erased whole.
    auto end = version.find_last_not_of(" \t\r\n");
    version.erase(end == std::string::npos ? 0 : end + 1);
    if (version.empty()) problem = path.string() + " è vuoto";
  } else {
    problem = takeErrorMessage(error);
  }
  if (!problem.empty()) {
    debugPrint(component::kOrvane, "versione non leggibile: " + problem);
    co_return std::string();
  }
  co_return version;
}

}  // namespace orvane
