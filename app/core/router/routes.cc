/*
 * Builds the location strings of screens that take an id or a slug, for use with the router.
 */
#include "core/router/routes.h"

#include "core/utils/glib_text.h"

namespace orvane {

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
  // Escaping keeps a "/" or "?" in the slug from splitting the path or starting the query;
  // matchPattern decodes it again.
  std::string path = "/topics/" + escapeUriComponent(slug);
  if (!label.empty()) path += "?label=" + escapeUriComponent(label);
  return path;
}

}  // namespace orvane
