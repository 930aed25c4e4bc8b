#include "core/router/routes.h"

#include <glib.h>

namespace orvane {

namespace {

std::string escaped(const std::string& text) {
  gchar* escapedText = g_uri_escape_string(text.c_str(), nullptr, FALSE);
  std::string result = escapedText;
  g_free(escapedText);
  return result;
}

}  // namespace

std::string Routes::article(std::int64_t id) {
  return "/article/" + std::to_string(id);
}

std::string Routes::cluster(std::int64_t id) {
  return "/clusters/" + std::to_string(id);
}

std::string Routes::sourceEdit(std::int64_t id) {
  return "/sources/" + std::to_string(id) + "/edit";
}

std::string Routes::briefing(std::int64_t id) {
  return "/briefing/" + std::to_string(id);
}

std::string Routes::topicFeed(const std::string& slug, const std::string& label) {
  std::string path = "/topics/" + escaped(slug);
  if (!label.empty()) path += "?label=" + escaped(label);
  return path;
}

}  // namespace orvane
