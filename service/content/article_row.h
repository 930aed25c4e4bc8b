// An article as one user sees it: the stored record with that user's read and saved
// marks, the size of its story cluster among the user's articles and its translation
// progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::service {

struct TopicLabel {
  std::string slug;
  std::string label;
};

struct ArticleRow {
  std::int64_t id = 0;
  std::string title;
  std::string url;
  std::optional<std::string> discussionUrl;
  std::optional<std::string> excerpt;
  std::optional<std::string> imagePath;  // "/media/…" or an absolute address
  std::int64_t publishedAt = 0;          // milliseconds since the epoch
  std::optional<std::string> author;
  std::int64_t sourceId = 0;
  std::string sourceTitle;
  std::optional<std::string> sourceIconPath;
  std::string sourceType;
  bool isRead = false;
  bool isSaved = false;
  bool hasContent = false;
  std::optional<std::string> aiSummary;
  std::optional<std::string> lang;
  std::optional<std::int64_t> clusterId;
  std::int64_t clusterSize = 0;
  std::int64_t totalChunks = 0;
  std::int64_t doneChunks = 0;
  std::int64_t savedAt = 0;
  std::vector<TopicLabel> topics;
  // Only in the full form (one article on its own).
  std::optional<std::string> content;
  std::optional<std::string> deepDive;  // JSON text of the prepared deep dive
  std::optional<std::int64_t> deepDiveAt;
};

struct ArticlePage {
  std::vector<ArticleRow> items;
  std::optional<std::string> nextCursor;
  // Search: the number of matches, counted up to kMaxCountedMatches.
  std::optional<std::int64_t> total;
};

inline constexpr std::int64_t kMaxCountedMatches = 1000;

}  // namespace orvane::service
