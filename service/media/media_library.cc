/*
 * Serves generated PNGs by name. The path is reduced to a name, the name is checked, and a map of
 * finished images is tried before the database row and the drawing code. Only names with a row
 * enter the map, so an unknown name costs one query and leaves nothing behind.
 */
#include "media/media_library.h"

#include <glib.h>

#include "media/artwork.h"
#include "store/database.h"

namespace orvane::service {

namespace {

constexpr std::size_t kMaxMediaName = 96;
constexpr std::size_t kKeptImages = 256;

}  // namespace

bool isMediaName(std::string_view name) {
  constexpr std::string_view extension = ".png";
  if (name.size() <= extension.size() || name.size() > kMaxMediaName ||
      !name.ends_with(extension)) {
    return false;
  }
  for (char c : name.substr(0, name.size() - extension.size())) {
    if (!g_ascii_islower(c) && !g_ascii_isdigit(c) && c != '-') return false;
  }
  return true;
}

void MediaLibrary::add(Database& db, std::string_view name, std::string_view kind,
                       std::string_view theme) {
  db.prepare("INSERT OR IGNORE INTO media (name, kind, theme) VALUES (?1, ?2, ?3)")
      .bind(1, name)
      .bind(2, kind)
      .bind(3, theme)
      .run();
}

std::optional<Response> MediaLibrary::answer(std::string_view path) {
  if (!path.starts_with(kMediaPrefix)) return std::nullopt;
  std::string name(path.substr(kMediaPrefix.size()));
  if (!isMediaName(name)) return std::nullopt;
  auto found = drawn_.find(name);
  if (found == drawn_.end()) {
    auto image = draw(name);
    if (!image) return std::nullopt;
    // Emptying the whole map at 256 images bounds its memory without tracking use. A dropped image
    // is drawn again on its next request.
    if (drawn_.size() >= kKeptImages) drawn_.clear();
    found = drawn_.emplace(name, std::move(*image)).first;
  }
  return Response{200, "image/png", found->second, {{"Cache-Control", "public, max-age=86400"}}};
}

std::optional<std::string> MediaLibrary::draw(const std::string& name) {
  auto row = db_.cached("SELECT kind, theme FROM media WHERE name = ?1");
  row->bind(1, name);
  if (!row->step()) return std::nullopt;
  std::string kind = row->text(0);
  std::string theme = row->text(1);
  if (kind == "badge") {
    // "#112233 globe" splits at the first space into colour and mark. Without a space, substr(0,
    // npos) keeps the whole theme as the colour and the mark is empty.
    std::size_t space = theme.find(' ');
    return badgePng(theme.substr(0, space),
                    space == std::string::npos ? "" : theme.substr(space + 1), 96);
  }
  return coverPng(theme, stableHash(name), 800, kind == "figure" ? 500 : 450);
}

}  // namespace orvane::service
