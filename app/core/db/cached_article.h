// The rows of the local article store, one field per column in table order. They never
// leave the store: its operations take and return Article records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/iso_time.h"

namespace orvane::db {

// A row of "cached_articles". Date-times are whole seconds, as the file keeps them.
struct CachedArticle {
  std::int64_t id = 0;
  std::optional<std::int64_t> sourceId;
  std::optional<std::string> sourceTitle;
  std::optional<std::string> sourceIconUrl;
  std::optional<std::string> sourceType;
  std::string title;
  std::string url;
  std::optional<std::string> discussionUrl;
  std::optional<std::string> author;
  std::optional<std::string> excerpt;
  std::optional<std::string> content;
  std::optional<std::string> imageUrl;
  std::optional<DateTime> publishedAt;
  bool isRead = false;
  bool isSaved = false;
  bool hasContent = false;
  std::optional<std::string> deepDiveJson;
  std::optional<std::string> translationJson;
  DateTime cachedAt{};
  std::optional<std::string> aiSummary;
  std::optional<std::string> topicsJson;  // a JSON array of topics; none when there are none

  bool operator==(const CachedArticle&) const = default;
};

// A row of "saved_articles".
struct SavedArticle {
  std::int64_t articleId = 0;
  DateTime savedAt{};

  bool operator==(const SavedArticle&) const = default;
};

}  // namespace orvane::db
