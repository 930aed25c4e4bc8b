// The service's own images under "/media/": names chosen by the data set, listed in
// the media table with their kind and theme, and drawn on first request.
//   cover  – 800 × 450 lead image, theme = palette
//   figure – 800 × 500 picture inside an article, theme = palette
//   badge  – 96 × 96 source icon, theme = "#RRGGBB mark"
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "http/response.h"

namespace orvane::service {

class Database;

inline constexpr std::string_view kMediaPrefix = "/media/";

// Whether a text can be a media name: lower-case letters, digits and hyphens, then ".png".
bool isMediaName(std::string_view name);

class MediaLibrary {
 public:
  explicit MediaLibrary(Database& db) : db_(db) {}

  // The image for a request path, or none when the path names no image of ours.
  std::optional<Response> answer(std::string_view path);

  // Records an image; a name already listed keeps its first kind and theme.
  static void add(Database& db, std::string_view name, std::string_view kind,
                  std::string_view theme);

 private:
  std::optional<std::string> draw(const std::string& name);

  Database& db_;
  std::map<std::string, std::string, std::less<>> drawn_;
};

}  // namespace orvane::service
