/*
 * Reads texts and folder listings from the resource bundle linked into the program. Both readers
 * register the bundle themselves, so they need no earlier call, and both answer a failed lookup
 * with an empty result.
 */
#include "core/ui/app_resources.h"

#include <gio/gio.h>

#include <algorithm>

// The generated header has no C++ linkage block of its own.
extern "C" {
#include "app_resources_bundle.h"
}

namespace orvane {

std::string appResourcePath(std::string_view path) {
  std::string full(kResourcePrefix);
  full += '/';
  full += path;
  return full;
}

void registerAppResources() {
  // The initializer of a local static runs once, even when several threads arrive together.
  static const bool registered = [] {
    orvane_resources_register_resource();
    return true;
  }();
  (void)registered;
}

std::string appResourceText(const std::string& path) {
  registerAppResources();
  g_autoptr(GBytes) bytes =
      g_resources_lookup_data(appResourcePath(path).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (bytes == nullptr) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // Built with the explicit size, so the text need not end in a zero byte.
  return std::string(data, size);
}

std::vector<std::string> appResourceChildren(const std::string& path) {
  registerAppResources();
  g_auto(GStrv) names = g_resources_enumerate_children(appResourcePath(path).c_str(),
                                                       G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  std::vector<std::string> children;
  // The array ends with a null pointer, and is itself null when the lookup failed.
  for (char** name = names; name != nullptr && *name != nullptr; ++name)
    children.emplace_back(*name);
  std::sort(children.begin(), children.end());
  return children;
}

}  // namespace orvane
