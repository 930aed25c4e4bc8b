/*
 * Keeps three views of the same rows in step: a map by id, a set sorted newest first and a set of
 * unsaved ids. put and erase update all three, and setSaved goes through put. newest and
 * unsavedExcept then each read a single set.
 */
#include "core/db/row_directory.h"

#include <algorithm>

namespace orvane::db {

bool RowDirectory::NewerFirst::operator()(const Place& a, const Place& b) const {
  if (a.publishedAt.has_value() != b.publishedAt.has_value()) return a.publishedAt.has_value();
  // Times that differ here are both present: the line above settled the mixed case, and two
  // undated rows compare equal.
  if (a.publishedAt != b.publishedAt) return *a.publishedAt > *b.publishedAt;
  return a.id > b.id;
}

void RowDirectory::put(std::int64_t id, std::optional<std::int64_t> publishedAt, bool isSaved) {
  auto [found, added] = rows_.try_emplace(id, Row{publishedAt, isSaved});
  if (!added) {
    // The old place is found by its old time, so it goes before the row is overwritten. Otherwise
    // a row moved from 100 to 200 would be listed at both.
    byAge_.erase(Place{found->second.publishedAt, id});
    found->second = Row{publishedAt, isSaved};
  }
  byAge_.insert(Place{publishedAt, id});
  if (isSaved) {
    unsaved_.erase(id);
  } else {
    unsaved_.insert(id);
  }
}

void RowDirectory::setSaved(std::int64_t id, bool isSaved) {
  auto found = rows_.find(id);
  if (found == rows_.end()) return;
  put(id, found->second.publishedAt, isSaved);
}

void RowDirectory::erase(std::int64_t id) {
  auto found = rows_.find(id);
  if (found == rows_.end()) return;
  byAge_.erase(Place{found->second.publishedAt, id});
  unsaved_.erase(id);
  rows_.erase(found);
}

std::vector<std::int64_t> RowDirectory::newest(std::size_t limit) const {
  std::vector<std::int64_t> ids;
  ids.reserve(std::min(limit, byAge_.size()));
  for (auto place = byAge_.begin(); place != byAge_.end() && ids.size() < limit; ++place) {
    ids.push_back(place->id);
  }
  return ids;
}

std::vector<std::int64_t> RowDirectory::unsavedExcept(const std::vector<std::int64_t>& keep) const {
  const std::unordered_set<std::int64_t> kept(keep.begin(), keep.end());
  std::vector<std::int64_t> ids;
  for (auto id : unsaved_) {
    if (!kept.contains(id)) ids.push_back(id);
  }
  return ids;
}

}  // namespace orvane::db
