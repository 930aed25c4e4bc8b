// The news article as the program holds it, whether it came from the service or from the
// local article store, and the small records it carries.
//
// Readers never fail on a missing key: every field has a default. Integers are truncated
// toward zero, optional texts read an empty string as none, flags are true only for the
// JSON literal true, nested records are read only from JSON objects, and a value of the
// wrong kind for an integer or a text fails the whole read with FormatError.
//
// Articles have no value equality: two articles are the same article when their ids are.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/deep_dive.h"
#include "core/models/iso_time.h"
#include "core/models/topic.h"
#include "core/models/translation.h"

namespace orvane {

struct ArticleSource {
  std::int64_t id = 0;
  std::string title;
  std::optional<std::string> iconUrl;
  std::string type = "rss";  // "rss" when absent; an empty string stays empty

  // `title` when not empty, else "Fonte".
  std::string displayTitle() const { return title.empty() ? "Fonte" : title; }

  static ArticleSource fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "id", "title", "icon_url" (or null), "type"
};

struct ClusterRef {
  std::int64_t id = 0;
  std::int64_t size = 0;  // articles in the story, this one included

  static ClusterRef fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "id", "size"
  std::string toString() const;           // "ClusterRef(<id>, <size>)"
};

struct TranslationInfo {
  std::int64_t totalChunks = 0;
  std::int64_t doneChunks = 0;

  static TranslationInfo fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "total_chunks", "done_chunks"
  std::string toString() const;           // "TranslationInfo(<done>/<total>)"
};

// The changes Article::copyWith can make; a field not given stays as it is.
struct ArticleChanges {
  std::optional<std::string> content;
  std::optional<bool> hasContent;
  std::optional<bool> isRead;
  std::optional<bool> isSaved;
};

struct Article {
  std::int64_t id = 0;
  std::string title;
  std::string url;
  std::optional<std::string> discussionUrl;
  std::optional<std::string> excerpt;
  std::optional<std::string> imageUrl;
  std::optional<DateTime> publishedAt;
  std::optional<std::string> author;
  std::optional<ArticleSource> source;
  bool isRead = false;
  bool isSaved = false;
  bool hasContent = false;
  std::optional<std::string> content;  // the full text as an HTML fragment
  std::optional<std::string> aiSummary;
  std::vector<Topic> topics;
  std::optional<ClusterRef> cluster;
  std::optional<DeepDive> deepDive;
  std::optional<std::string> lang;
  std::optional<TranslationInfo> translation;
  // Filled only when read from the local store; never part of the JSON form.
  std::optional<TranslationPage> storedTranslation;

  // The texts a screen shows (title, excerpt, author, AI summary, source name) are thinned
  // and cut as keepShownTexts does.
  static Article fromJson(const nlohmann::json& json);
  // The texts a screen shows thinned and cut at the lengths of their places
  // (shown_lengths.h): what fromJson does, for an article from the local store too.
  void keepShownTexts();
  // "id", "title", "url", ["discussion_url"], "excerpt", "image_url", "published_at",
  // "author", "source", "is_read", "is_saved", "has_content", ["content"], ["ai_summary"],
  // ["topics"], ["cluster"], ["deep_dive"], ["lang"], ["translation"]; the keys in brackets
  // only when present (the topics when not empty), the others null when absent.
  nlohmann::ordered_json toJson() const;

  Article copyWith(const ArticleChanges& changes) const&;
  Article copyWith(const ArticleChanges& changes) &&;

  std::string toString() const;  // "Article(id: <id>, title: <title>)"
};

}  // namespace orvane
