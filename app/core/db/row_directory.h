// What the store keeps in memory of every row of "cached_articles": its id, publication time
// and saved flag. It answers the two questions that would otherwise read every row of the
// table, which has no index but its primary key: which rows are the newest (the feed copy)
// and which unsaved rows a new feed page replaces. The store fills it with one pass over the
// table, keeps it up to date with its own writes, and fills it again when another connection
// has changed the file or when a write of its own failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvane::db {

class RowDirectory {
 public:
  // Adds the row, or changes the listed one. `publishedAt` in seconds since 1970, none when
  // undated.
  void put(std::int64_t id, std::optional<std::int64_t> publishedAt, bool isSaved);
  // A row that is not listed stays unlisted.
  void setSaved(std::int64_t id, bool isSaved);
  void erase(std::int64_t id);

  // The ids of the `limit` newest rows: by later publication time, undated rows after every
  // dated one, the higher id first among equals.
  std::vector<std::int64_t> newest(std::size_t limit) const;
  // The ids of the unsaved rows that are not in `keep`.
  std::vector<std::int64_t> unsavedExcept(const std::vector<std::int64_t>& keep) const;

  std::size_t size() const { return rows_.size(); }

 private:
  struct Row {
    std::optional<std::int64_t> publishedAt;
    bool isSaved = false;
  };
  struct Place {
    std::optional<std::int64_t> publishedAt;
    std::int64_t id;
  };
  struct NewerFirst {
    bool operator()(const Place& a, const Place& b) const;
  };

  std::unordered_map<std::int64_t, Row> rows_;
  std::set<Place, NewerFirst> byAge_;
  std::unordered_set<std::int64_t> unsaved_;
};

}  // namespace orvane::db
